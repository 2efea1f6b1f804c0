// The recogniser as one table: each spell's strokes, and the near misses it
// must refuse.
#include "ombrisa/engine/spells.h"

#include <gtest/gtest.h>

namespace {

// Drives recogniseSpell with pairs of digit strings, one holding even digits and the other odd
// ones, and compares the number it returns, where 0 means no spell. Accepted pairs sit beside
// pairs that differ by a digit or by order, so a rule made looser or tighter shows up as a failed
// row. A second test checks the lookups from spell numbers to letters and sound file names.
struct Case {
    const char* straight;
    const char* diag;
    int spell;
};

TEST(Recogniser, TableOfStrokes) {
    const Case cases[] = {
        // claw
        {"28", "73939", 1},
        {"268268", "713939", 1},
        {"82", "73939", 0},
        {"28", "7393", 0},
        // arrow
        {"86", "137", 2},
        {"862", "17", 2},
        {"86", "197", 2},
        {"68", "137", 0},
        {"86", "173", 0},
        // strike
        {"42", "13973", 3},
        {"42", "139731", 0},
        {"24", "13973", 0},
        // shelter
        {"284", "93", 4},
        {"2848", "393", 4},
        {"284", "39", 0},
        {"2486", "93", 0},
        // razor
        {"6", "1397", 5},
        {"46", "1397", 5},
        {"6", "13979", 0},
        {"64", "1397", 0},
        // slash
        {"4", "93", 6},
        {"4", "931", 0},
        {"6", "93", 0},
        // rev
        {"4646", "1793", 7},
        {"46428", "71793", 7},
        {"464", "1793", 0},
        // retreat
        {"8", "131", 8},
        {"86", "7131", 8},
        {"8", "13", 0},
        // loop
        {"462", "793971", 9},
        {"4864", "1793971", 9},
        {"46", "793971", 0},
        // luck
        {"686", "971793", 10},
        {"846", "97179", 10},
        {"68", "971793", 0},
        {"866", "97179", 0},
        // nothing drawn
        {"", "", 0},
    };
    // EXPECT_EQ does not stop the loop, so one run reports all failing pairs, and the message
    // prints both strings to identify the row.
    for (const Case& c : cases)
        EXPECT_EQ(ombrisa::recogniseSpell(c.straight, c.diag), c.spell)
            << '"' << c.straight << "\" \"" << c.diag << '"';
}

// A and J are the two ends of the letter range, and K, one past it, maps to 0. Sound maps 1 and 2
// are crossed over in their file names, while 7 keeps its own number.
TEST(Spells, LettersNamesAndSoundMaps) {
    EXPECT_EQ(ombrisa::spellLetter(1), 'A');
    EXPECT_EQ(ombrisa::spellLetter(10), 'J');
    EXPECT_EQ(ombrisa::spellOfLetter('C'), 3);
    EXPECT_EQ(ombrisa::spellOfLetter('K'), 0);
    EXPECT_EQ(ombrisa::menuPhrase(8), "retreat.wav");
    EXPECT_EQ(ombrisa::missionPhrase(10), "luck2.wav");
    EXPECT_EQ(ombrisa::soundMapFile(1), "soundmap2.wav");
    EXPECT_EQ(ombrisa::soundMapFile(2), "soundmap1.wav");
    EXPECT_EQ(ombrisa::soundMapFile(7), "soundmap7.wav");
    EXPECT_EQ(ombrisa::soundMapFile(0), "");
}

}  // namespace
