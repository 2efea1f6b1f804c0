// The fuzz entry points over mutated sample files: cut short anywhere, bytes
// replaced anywhere. Every input must be refused cleanly or played safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "fixture.h"
#include "fuzz_entries.h"
#include "fuzz_seeds.h"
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

// The fuzz targets' seeds, made as their build makes them: each one loads,
// and so does every mutation the readers accept.
class VelloqFuzzSmoke : public ::testing::Test {
  protected:
    VelloqFuzzSmoke() : folder_(folderWithMaps("fuzz_seeds")) {}
    ~VelloqFuzzSmoke() override { std::filesystem::remove_all(folder_); }

    void mutateSeeds(Entry entry, std::initializer_list<const char*> seeds, int count) {
        const std::optional<std::string> problem = writeFuzzSeeds(folder_);
        ASSERT_FALSE(problem.has_value()) << problem.value_or("");
        for (const char* seed : seeds) {
            SCOPED_TRACE(seed);
            runMutations(entry, platform::readWholeFile(folder_ + "/" + seed), count);
        }
    }

  private:
    std::string folder_;
};

TEST_F(VelloqFuzzSmoke, MutatedMapsAreRefusedOrPlayed) {
    mutateSeeds(fuzzMapBytes, {"map1", "map2", "map_tiny", "map_small"}, 24);
}

TEST_F(VelloqFuzzSmoke, MutatedSavesAreRefusedOrPlayed) {
    mutateSeeds(fuzzSaveBytes, {"save_small", "save_in_progress"}, 8);
}

}  // namespace
}  // namespace velloq::test
