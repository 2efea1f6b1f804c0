#include "common/spoken_numbers.h"

#include <string>

#include "platform/core/numbers.h"

namespace common {

namespace {

using platform::Int;
using platform::intDiv;

// Tick counts each word is queued with.
constexpr int kZeroTicks = 5;
constexpr int kSmallHundredsTicks = 6;  // hundreds count 1..10
constexpr int kTeenHundredsTicks = 8;   // hundreds count 11..19
constexpr int kHundredTicks = 6;
constexpr int kTensTicks = 6;
constexpr int kSmallUnitsTicks = 5;  // 1..10
constexpr int kTeenUnitsTicks = 8;   // 11..19
constexpr int kPointTicks = 7;
constexpr int kDecimalTicks = 5;
constexpr int kThousandTicks = 6;

// `number` is whole; held to the range of long long, an amount beyond what the
// words can say names a phrase that is not there rather than no number at all.
void sayWord(PhraseQueue& phrases, double number, int ticks) {
    phrases.say(std::to_string(platform::roundEven(number)) + ".wav", ticks);
}

// Up to 999 with one decimal: hundreds, tens, units, then the decimal.
void sayGroup(PhraseQueue& phrases, double t) {
    if (t >= 100) {
        // The count is taken from the rounded value, so 199.6 is "2 hundred"
        // and leaves a negative rest that says nothing more.
        const double d = static_cast<double>(intDiv(t, 100));
        if (d >= 1 && d <= 10) sayWord(phrases, d, kSmallHundredsTicks);
        if (d >= 11 && d <= 19) sayWord(phrases, d, kTeenHundredsTicks);
        t -= 100 * d;
        phrases.say("hundred.wav", kHundredTicks);
    }
    for (int k = 9; k >= 2; --k) {
        if (Int(t / 10) == k) {
            sayWord(phrases, 10 * k, kTensTicks);
            t -= 10 * k;
        }
    }
    if (t >= 1 && t < 11) {
        sayWord(phrases, Int(t), kSmallUnitsTicks);
        t -= Int(t);
    }
    if (t >= 11 && t < 20) {
        sayWord(phrases, Int(t), kTeenUnitsTicks);
        t -= Int(t);
    }
    if (t > 0) {
        t = platform::roundTo(t, 1);
        phrases.say("point.wav", kPointTicks);
        sayWord(phrases, Int(10 * t), kDecimalTicks);
    }
}

}  // namespace

void saynumber(PhraseQueue& phrases, double temp, double& numberhold) {
    double t = temp;
    if (t == 0) phrases.say("0.wav", kZeroTicks);
    if (t >= 1000) {
        numberhold = t;
        t = static_cast<double>(intDiv(t, 1000));
        sayGroup(phrases, t);
        t = numberhold - 1000 * static_cast<double>(intDiv(numberhold, 1000));
        phrases.say("thousand.wav", kThousandTicks);
    }
    sayGroup(phrases, t);
}

void saycoords(PhraseQueue& phrases, int tempa, int tempb, int mapheight) {
    constexpr int kLetterTicks = 5;
    constexpr int kRowTicks = 5;
    constexpr int kHighestRowWord = 20;
    if (tempa >= 2 && tempa <= 20) {
        const char letter = static_cast<char>('a' + (tempa - 2));
        phrases.say(std::string(1, letter) + ".wav", kLetterTicks);
        phrases.letHeadStart();
    }
    const int row = mapheight - tempb;
    if (row >= 0 && row <= kHighestRowWord) phrases.say(std::to_string(row) + ".wav", kRowTicks);
}

}  // namespace common
