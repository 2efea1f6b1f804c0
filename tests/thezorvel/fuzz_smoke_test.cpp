// Runs the shelf reader's fuzz entry over mutations of a real file, so a
// crash a fuzzer would find early shows up in the ordinary test run too.
#include <gtest/gtest.h>

#include <random>

#include "fuzz_shelf.h"
#include "thezorvel/engine/shelf_file.h"

TEST(FuzzSmoke, ShelfReaderSurvivesMutatedFiles) {
    thezorvel::EntryStore store;
    for (int i = 1; i <= 4; ++i) {
        store.setEntry(i, thezorvel::Entry{"Entry " + std::to_string(i), "/bin/x", "-a, \"b\"",
                                           "a.mp3", "", i * 3 % 10 + 1, 1, i % 2});
    }
    store.entrycount = 4;
    const std::string seed = thezorvel::shelfText(store);
    std::mt19937 random(2024);
    const std::string alphabet = "0123456789-.,\r\n e\"";
    for (int round = 0; round < 500; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 5);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    text.erase(at, 1 + random() % 12);
                    break;
                default:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
            }
        }
        zorvel_fuzz::fuzzShelfReader(reinterpret_cast<const std::uint8_t*>(text.data()),
                                     text.size());
    }
}
