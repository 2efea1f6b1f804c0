// Writes the seeds of the map and saved-game fuzz targets (fuzz_seeds.h) into
// the folder given, which holds the two shipped maps. They are made, not
// kept: a saved game is large, and each seed must still load as the game
// changes.
#include <cstdio>

#include "fuzz_seeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    if (auto problem = velloq::test::writeFuzzSeeds(argv[1])) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    return 0;
}
