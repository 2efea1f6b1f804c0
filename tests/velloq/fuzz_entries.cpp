#include "fuzz_entries.h"

#include <memory>
#include <string>

#include "platform/core/textfile.h"
#include "velloq/engine/game.h"
#include "velloq/engine/mapfile.h"
#include "velloq/engine/savefile.h"

namespace velloq::test {

namespace {

// Whatever a reader accepts must be safe to play: resolve the tick and try
// a step each way and a jump.
void playOn(Game& game) {
    game.state().flow.mission = 1;
    game.recheck();
    for (int direction = kUp; direction <= kRight; ++direction) {
        game.state().flow.mission = 1;
        game.step(direction);
    }
    game.saycell();
    game.state().flow.mission = 2;
    game.timejump("0");
}

// One game serves every input, put back to a new game's values first: its
// tables come to megabytes, and allocating them afresh for each input cost
// more than reading the input did.
Game& newGame() {
    static const std::unique_ptr<Game> game = std::make_unique<Game>(".");
    static const std::unique_ptr<const State> start = std::make_unique<State>(game->state());
    game->state() = *start;
    return *game;
}

}  // namespace

int fuzzMapBytes(const uint8_t* data, size_t size) {
    Game& game = newGame();
    State& s = game.state();
    platform::TextFileReader file =
        platform::TextFileReader::fromText(std::string(reinterpret_cast<const char*>(data), size));
    LineReader in(file);
    try {
        readMap(in, s);
    } catch (const FileFormatError&) {
        return 0;
    }
    for (auto& tick : s.selves.selfact) tick.fill(kAbsent);
    s.selves.selfact[0][0] = kStandStill;
    s.selves.selfx[0][0] = s.map.startx;
    s.selves.selfy[0][0] = s.map.starty;
    s.cursor = {s.map.startx, s.map.starty};
    playOn(game);
    return 0;
}

int fuzzSaveBytes(const uint8_t* data, size_t size) {
    Game& game = newGame();
    platform::TextFileReader file =
        platform::TextFileReader::fromText(std::string(reinterpret_cast<const char*>(data), size));
    LineReader in(file);
    try {
        readSave(in, game.state());
    } catch (const FileFormatError&) {
        return 0;
    }
    playOn(game);
    return 0;
}

}  // namespace velloq::test
