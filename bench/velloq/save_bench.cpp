// Saving and loading a game at tick 999 with 51 selves: about 375,000 lines.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "velloq/engine/game.h"

namespace {

namespace fs = std::filesystem;

// A folder with the mission maps and a full game of mission 1 saved in it.
struct FullGame {
    // A folder left by an earlier run is reused: create_directories accepts an existing one and
    // overwrite_existing replaces the map instead of throwing.
    FullGame() : folder(fs::temp_directory_path() / "velloq_bench_save"), game(folder.string()) {
        fs::create_directories(folder);
        fs::copy_file(fs::path(VELLOQ_ASSETS) / "map1", folder / "map1",
                      fs::copy_options::overwrite_existing);
        game.beginmission(1);
        velloq::State& s = game.state();
        for (int t = 0; t <= velloq::kLastTick; ++t) {
            for (int i = 0; i <= velloq::kLastSelf; ++i) {
                // The remainders keep the fields small yet varied: act 0 to 9, x 1 to 15, y 1 to
                // 13. Tick 999 of self 50 gets act 9, x 15 and y 5.
                s.selves.selfact[t][i] = (t + i) % 10;
                s.selves.selfx[t][i] = 1 + (t + i) % 15;
                s.selves.selfy[t][i] = 1 + (t * i) % 13;
                s.selves.selfcarry[t][i] = t;
                s.selves.selfstamp[t][i] = t + 1000 * i;
            }
        }
        s.selves.selfcount = velloq::kLastSelf;
        s.clock = {velloq::kLastTick, velloq::kLastTick, 20000};
        for (int i = 0; i < 12; ++i)
            game.addmessage("A message of the last tick, number " + std::to_string(i));
    }
    ~FullGame() { fs::remove_all(folder); }

    // Must stay declared before game: members are initialised in declaration order, and game is
    // constructed from this path.
    fs::path folder;
    velloq::Game game;
};

void BM_SaveFullGame(benchmark::State& state) {
    // Built outside the timed loop, so filling the state is not measured; each iteration saves
    // under the same name.
    FullGame full;
    for (auto _ : state) {
        if (!full.game.savegame("full").ok) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMillisecond);

void BM_LoadFullGame(benchmark::State& state) {
    FullGame full;
    // One save before the loop gives every timed load the same file to read.
    full.game.savegame("full");
    for (auto _ : state) {
        if (!full.game.loadgame("full").ok) state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_LoadFullGame)->Unit(benchmark::kMillisecond);

}  // namespace
