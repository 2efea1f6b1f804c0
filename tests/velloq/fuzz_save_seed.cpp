// Writes the seed of the saved-game fuzz target: a mission in progress,
// saved as "seed" in the folder given, which holds the two maps. The file
// is large (every table is saved whole), so it is made, not kept.
#include <cstdio>

#include "velloq/engine/game.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    velloq::Game game(argv[1]);
    const bool saved = game.beginmission(2).ok && game.step(velloq::kRight) &&
                       game.step(velloq::kRight) && game.timejump("1") && game.savegame("seed").ok;
    return saved ? 0 : 1;
}
