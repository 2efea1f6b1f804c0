// Saving and loading a full game: 21 by 21 map with a winding path, 100
// towers, 500 monsters; and reading a slot of millions of blank lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/textfile.h"
#include "turvane/engine/saved_games.h"

namespace {

using namespace turvane;

// A path winding over the whole map, as the longest maps have it: east along
// row 2, two tiles south down the last column, west along row 4, and so on
// to the base at the west end of row 20. Edge around, land, grass and water
// between the rows. The reader refuses a map whose path misses the base.
void layWindingMap(MapState& map) {
    map.mapwidth = map.mapheight = kMaxMapSize;
    map.tilemap(0, 0) = 0;
    constexpr int kOffPath[] = {tiles::kLand, tiles::kGrass, tiles::kWater};
    for (int x = 1; x <= kMaxMapSize; ++x) {
        for (int y = 1; y <= kMaxMapSize; ++y) {
            const bool edge = x == 1 || x == kMaxMapSize || y == 1 || y == kMaxMapSize;
            map.tilemap(x, y) = edge ? tiles::kEdge : kOffPath[(x * y) % 3];
        }
    }
    const int last = kMaxMapSize - 1;
    for (int y = 2; y <= last; y += 2) {
        const bool eastward = (y / 2) % 2 == 1;
        for (int x = 2; x <= last; ++x) {
            map.tilemap(x, y) = tiles::kPath;
            map.pathdir(x, y) = eastward ? dirs::kEast : dirs::kWest;
        }
        if (y == last) break;
        const int turn = eastward ? last : 2;
        map.tilemap(turn, y + 1) = tiles::kPath;
        map.pathdir(turn, y) = map.pathdir(turn, y + 1) = dirs::kSouth;
    }
    map.pathstartx = map.pathstarty = 2;
    map.pathendx = 2;
    map.pathendy = last;
}

GameState fullGame() {
    GameState s;
    layWindingMap(s.map);
    s.game = {2, 1, 12,     1234.5, 9, 98765,        4242,      37.25,
              0, 0, 1234.5, 7,      8, kMaxMonsters, kMaxTowers};
    for (int i = 1; i <= kMaxTowers; ++i)
        s.towers[i] = {1 + i % 6, 1 + i % 21, 1 + i / 21 % 21, 3.75, i % 500, 2, 3, 4, 16, 2.2, 52,
                       i,         i / 2};
    for (int i = 1; i <= kMaxMonsters; ++i)
        s.monsters[i] = {1 + i % 9, 1 + i % 21, 1 + i % 19, 1 + i % 4, 37.5,
                         12.25,     96,         45.5,       50,        1234.5};
    s.map.mapnumber = 3;
    return s;
}

std::string scratchFolder() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("bench-turvane-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
}

void BM_SaveFullGame(benchmark::State& bench) {
    GameState game = fullGame();
    const std::string folder = scratchFolder();
    for (auto _ : bench) {
        if (savegame(game, 1, folder)) {
            bench.SkipWithError("save failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMillisecond);

void BM_LoadFullGame(benchmark::State& bench) {
    GameState game = fullGame();
    const std::string folder = scratchFolder();
    if (savegame(game, 1, folder)) bench.SkipWithError("save failed");
    const GameState current;
    for (auto _ : bench) {
        const SlotRead read =
            readSlotText(platform::readWholeFile(slotFileName(1, folder)), current);
        if (read.status != SlotRead::Status::kRead) {
            bench.SkipWithError(read.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(read.state.game.money);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadFullGame)->Unit(benchmark::kMillisecond);

// A slot of 2 million blank lines (each reads as 0) that ends in a value:
// every value read must not look ahead through all the blank lines left.
void BM_LoadSlotOfBlankLines(benchmark::State& bench) {
    const std::string text = "21\r\n21\r\n" + std::string(4'000'000, '\n') + "x\r\n";
    const GameState current;
    for (auto _ : bench) {
        const SlotRead read = readSlotText(text, current);
        benchmark::DoNotOptimize(read.status);
    }
}
BENCHMARK(BM_LoadSlotOfBlankLines)->Unit(benchmark::kMillisecond);

}  // namespace
