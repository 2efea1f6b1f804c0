// Loading and saving shelf.ini with all 999 entries (each under 20 ms), and
// loading one of millions of blank lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "thezorvel/engine/shelf_file.h"

namespace {

using namespace thezorvel;

// Times saving a full store, loading it back, and loading a file of nothing but line ends. The
// benchmarks share one temporary path, each writing its own file there and removing it afterwards,
// so two copies of the program running at once would disturb each other.
std::string benchFile() {
    return (std::filesystem::temp_directory_path() / "bench_zorvel_shelf.ini").string();
}

EntryStore fullStore() {
    EntryStore store;
    for (int i = 1; i <= kMaxEntries; ++i) {
        const std::string n = std::to_string(i);
        // The last two values run through all four on/off pairs: entry 1 gives 1 and 0, entry 2
        // gives 0 and 1, entry 3 gives 1 and 1, entry 4 gives 0 and 0. The quotes and comma in the
        // arguments put punctuation through the writer and reader too.
        store.setEntry(
            i, Entry{"Program number " + n, "/home/player/games/program" + n + "/run",
                     "-rom \"game " + n + ".bin\", --fullscreen", "music/preview" + n + ".mp3",
                     "sounds/launch" + n + ".wav", i % 10 + 1, i % 2, (i / 2) % 2});
    }
    store.entrycount = kMaxEntries;
    return store;
}

void BM_SaveShelf999(benchmark::State& state) {
    const EntryStore store = fullStore();
    const std::string path = benchFile();
    for (auto _ : state) saveShelfFile(path, store);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveShelf999)->Unit(benchmark::kMillisecond);

void BM_LoadShelf999(benchmark::State& state) {
    const std::string path = benchFile();
    saveShelfFile(path, fullStore());
    // One store serves every iteration, so loads after the first go into a store that is already
    // filled.
    EntryStore store;
    for (auto _ : state) {
        loadShelfFile(path, store);
        benchmark::DoNotOptimize(store.entrycount);
    }
    if (store.entrycount != kMaxEntries) state.SkipWithError("the file did not read back whole");
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadShelf999)->Unit(benchmark::kMillisecond);

// 30 MB of blank lines, below the size cap: the store's lines are read, the
// rest only counted (well under a second).
void BM_LoadShelfOfBlankLines(benchmark::State& state) {
    const std::string path = benchFile();
    {
        // Binary mode keeps each line end at exactly two bytes, and the enclosing block closes the
        // stream so that everything is flushed before the first load.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 15'000'000; ++i) out << "\r\n";
    }
    EntryStore store;
    for (auto _ : state) {
        const ShelfRead read = loadShelfFile(path, store);
        benchmark::DoNotOptimize(read.leftOut);
    }
    std::filesystem::remove(path);
    // Removing a file that does not exist just returns false, so this works whether or not a load
    // left one.
    std::filesystem::remove(path + ".damaged");
}
BENCHMARK(BM_LoadShelfOfBlankLines)->Unit(benchmark::kMillisecond);

}  // namespace
