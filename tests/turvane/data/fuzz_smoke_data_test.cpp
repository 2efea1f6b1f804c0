// Runs the fuzz entry points over mutations of real inputs, so a crash a
// fuzzer would find early shows up in the ordinary test run too.
#include <gtest/gtest.h>

#include <random>

#include "data_fixtures.h"
#include "turvane/data/fuzz_targets.h"
#include "turvane/engine/saved_games.h"

namespace {

// Runs 300 rounds, each with one to four edits on a fresh copy of the seed: a character replaced,
// up to eight erased, or one inserted. The generator restarts from the same number on every call,
// so a failing round comes back on the next run.
void mutateAndRun(const std::string& seed, int (*target)(const std::uint8_t*, std::size_t)) {
    std::mt19937 random(12345);
    const std::string alphabet = "0123456789-.,\r\n e";
    for (int round = 0; round < 300; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 4);
        // The empty check matters because erasing can use up a short text, and the modulo below
        // would then divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    text.erase(at, 1 + random() % 8);
                    break;
                default:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
            }
        }
        // The result is not looked at: a broken rule aborts the whole test program.
        target(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
}

TEST(FuzzSmoke, MapReaderSurvivesMutatedMaps) {
    for (int n = 1; n <= 4; ++n) {
        mutateAndRun(turvane_test::readFile(TURVANE_ASSETS "/map" + std::to_string(n) + ".txt"),
                     turvane_fuzz::fuzzMapReader);
    }
}

TEST(FuzzSmoke, SlotReaderSurvivesMutatedSlots) {
    turvane::SaveChecks checks;
    mutateAndRun(turvane::slotText(turvane_test::waveInProgress(), checks),
                 turvane_fuzz::fuzzSlotReader);
}

}  // namespace
