// The fuzz entry points over mutated sample files: cut short anywhere, bytes
// replaced anywhere. Every input must be refused cleanly or played safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fixture.h"
#include "fuzz_entries.h"
#include "platform/core/textfile.h"

namespace velloq::test {
namespace {

using Entry = int (*)(const uint8_t*, size_t);

void runMutations(Entry entry, const std::string& seed, int count) {
    std::mt19937 random(12345);
    const char replacements[] = {'9', '-', 'x', '\n', '\r', ' ', ',', '0', '\0'};
    auto feed = [&](const std::string& bytes) {
        entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    feed(seed);
    for (int i = 0; i < count; ++i) {
        std::uniform_int_distribution<size_t> where(0, seed.size() - 1);
        feed(seed.substr(0, where(random)));
        std::string changed = seed;
        for (int k = 0; k < 3; ++k)
            changed[where(random)] = replacements[random() % sizeof replacements];
        feed(changed);
    }
}

TEST(VelloqFuzzSmoke, MutatedMapsAreRefusedOrPlayed) {
    for (const char* map : {"map1", "map2"}) {
        const std::string seed =
            platform::readWholeFile((std::filesystem::path(VELLOQ_ASSETS) / map).string());
        runMutations(fuzzMapBytes, seed, 24);
    }
}

TEST(VelloqFuzzSmoke, MutatedSavesAreRefusedOrPlayed) {
    const std::string folder = folderWithMaps("fuzz_seed");
    Game game(folder);
    ASSERT_TRUE(game.beginmission(2).ok);
    ASSERT_TRUE(game.step(kRight) && game.step(kRight) && game.timejump("1"));
    ASSERT_TRUE(game.savegame("seed").ok);
    runMutations(fuzzSaveBytes, platform::readWholeFile(folder + "/seed"), 8);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velloq::test
