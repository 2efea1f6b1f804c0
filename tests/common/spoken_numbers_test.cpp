/*
 * Checks how amounts and map coordinates become a queue of sound files, each with its own length
 * in ticks. The table cases build a fresh PhraseQueue on the slots that the fixture shares, call
 * saynumber or saycoords, and compare the queue, rendered by words(), with a literal string. As
 * the ticks are part of that string, a changed delay fails a case just as a changed word does. The
 * tests also check what the calls leave behind: numberhold and the queue's say delay.
 */
#include "common/spoken_numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "fakes.h"

namespace {

using testing_fakes::FakeSoundDevice;

// The queued words as "name(ticks) name(ticks) ...", without folder and ".wav".
std::string words(const common::PhraseQueue& phrases) {
    std::ostringstream out;
    for (size_t i = 0; i < phrases.size(); ++i) {
        // "/s/40.wav" becomes "40.wav" here and "40" on the next line. The fixed 3 fits only while
        // the queues are built with the folder "/s".
        std::string name = phrases[i].path.substr(3);  // "/s/"
        name.resize(name.size() - 4);                  // ".wav"
        out << (i ? " " : "") << name << "(" << phrases[i].ticks << ")";
    }
    return out.str();
}

class SpokenTest : public ::testing::Test {
  protected:
    FakeSoundDevice device;
    common::SoundSlots slots{device, 13};
    common::PhraseQueue phrases{slots, 5, "/s"};
};

struct NumberCase {
    double number;
    const char* words;
};

TEST_F(SpokenTest, SaynumberWords) {
    // Thousands are spoken as a number of their own: 1100000 is 1100 thousands, so "11 hundred
    // thousand". 199.6 is said as 200, while 5.97 keeps its 5 and gets ten tenths.
    const NumberCase cases[] = {
        {0, "0(5)"},
        {7, "7(5)"},
        {15, "15(8)"},
        {42, "40(6) 2(5)"},
        {100, "1(6) hundred(6)"},
        {345, "3(6) hundred(6) 40(6) 5(5)"},
        {1000, "1(5) thousand(6)"},
        {2345, "2(5) thousand(6) 3(6) hundred(6) 40(6) 5(5)"},
        {12019, "12(8) thousand(6) 19(8)"},
        {150000, "1(6) hundred(6) 50(6) thousand(6)"},
        {1100000, "11(8) hundred(6) thousand(6)"},
        {2.5, "2(5) point(7) 5(5)"},
        {10.5, "10(5) point(7) 5(5)"},
        {0.5, "point(7) 5(5)"},
        // Edge cases.
        {-5, ""},
        {-0.5, ""},
        {3.04, "3(5) point(7) 0(5)"},
        {199.6, "2(6) hundred(6)"},
        {1999.6, "2(5) thousand(6)"},
        {5.97, "5(5) point(7) 10(5)"},
        {1.4, "1(5) point(7) 4(5)"},
        {19.5, "19(8) point(7) 5(5)"},
        {1010, "1(5) thousand(6) 10(5)"},
        {2000000, "hundred(6) thousand(6)"},  // no word for 20 hundreds
        {20, "20(6)"},
        {99, "90(6) 9(5)"},
    };
    for (const NumberCase& c : cases) {
        common::PhraseQueue q{slots, 5, "/s"};
        // No case uses -1, so finding it afterwards shows that numbers below 1000 leave numberhold
        // alone. From 1000 on it must hold the whole number, 2345 and not 345.
        double numberhold = -1;
        common::saynumber(q, c.number, numberhold);
        EXPECT_EQ(words(q), c.words) << c.number;
        EXPECT_EQ(numberhold, c.number >= 1000 ? c.number : -1) << c.number;
    }
}

TEST_F(SpokenTest, AmountsBeyondTheWordsStillSaySomething) {
    // A rich game's gold; the words reach past no integer range on the way.
    for (const double n : {1e299, 9.3e18, std::numeric_limits<double>::infinity()}) {
        // 9.3e18 lies just above the largest signed 64-bit integer, about 9.22e18, and infinity
        // fits no integer at all.
        common::PhraseQueue q{slots, 5, "/s"};
        double numberhold = 0;
        common::saynumber(q, n, numberhold);
        EXPECT_NE(words(q).find("thousand(6)"), std::string::npos) << n;
    }
}

TEST_F(SpokenTest, EveryDecimalDigitIsItsOwn) {
    for (int digit = 1; digit <= 9; ++digit) {
        common::PhraseQueue q{slots, 5, "/s"};
        double numberhold = 0;
        // Binary fractions fall slightly short: (4.3 - 4) * 10 is 2.999..., which would be spoken
        // as 2 if it were cut off instead of rounded.
        common::saynumber(q, 4 + digit / 10.0, numberhold);
        EXPECT_EQ(words(q), "4(5) point(7) " + std::to_string(digit) + "(5)");
    }
}

TEST_F(SpokenTest, SaynumberAppendsBehindTheQueueAndKeepsTheDelay) {
    phrases.say("yourscoreis.wav", 18);
    phrases.setSaydelay(4);
    double numberhold = 0;
    common::saynumber(phrases, 42, numberhold);
    EXPECT_EQ(words(phrases), "yourscoreis(18) 40(6) 2(5)");
    EXPECT_EQ(phrases.saydelay(), 4);
}

struct CoordsCase {
    int x, y, mapheight;
    const char* words;
    bool letterResetsDelay;
};

TEST_F(SpokenTest, SaycoordsWords) {
    // Letters start with "a" at x = 2, so 11 gives "j"; x = 1 and x = 21 have none. The number is
    // mapheight - y, 12 - 11 = 1 in the first case, and is left out at -1 and at 21.
    const CoordsCase cases[] = {
        {2, 11, 12, "a(5) 1(5)", true},  {11, 2, 12, "j(5) 10(5)", true},
        {1, 5, 12, "7(5)", false},       {21, 5, 21, "16(5)", false},
        {20, 3, 21, "s(5) 18(5)", true}, {12, 12, 12, "k(5) 0(5)", true},
        {2, 13, 12, "a(5)", true},       {2, 0, 21, "a(5)", true},
        {3, 1, 21, "b(5) 20(5)", true},
    };
    for (const CoordsCase& c : cases) {
        common::PhraseQueue q{slots, 5, "/s"};
        // A delay other than 0 tells the two outcomes apart: a spoken letter resets it, a lone
        // number leaves the 9.
        q.setSaydelay(9);
        common::saycoords(q, c.x, c.y, c.mapheight);
        EXPECT_EQ(words(q), c.words) << c.x << "," << c.y;
        EXPECT_EQ(q.saydelay(), c.letterResetsDelay ? 0 : 9) << c.x << "," << c.y;
    }
}

}  // namespace
