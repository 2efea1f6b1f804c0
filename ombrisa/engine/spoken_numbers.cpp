/*
 * Splits a number into the words that are played one after another. Millions and thousands are
 * taken off first, then sayBelowThousand speaks the rest and hands back the fraction. So 12345
 * becomes 12, thousand, 3, hundred, 40, 5.
 */
#include "ombrisa/engine/spoken_numbers.h"

#include <cmath>

#include "platform/core/numbers.h"

namespace ombrisa {

namespace {

std::string word(double k) {
    return platform::numberText(k);
}

// Hundreds, tens and units of a value below a thousand; returns what is left
// (its fraction).
double sayBelowThousand(double v, std::vector<std::string>& words) {
    if (v >= 100) {
        const double hundreds = platform::Int(v / 100);
        if (hundreds >= 1 && hundreds <= 19) words.push_back(word(hundreds));
        v -= hundreds * 100;
        words.push_back("hundred");
    }
    // Once a ten is taken off, v is below 10 and no lower k matches. For 14 no k matches at all,
    // leaving it whole for the step below.
    for (int k = 9; k >= 2; --k) {
        if (platform::Int(v / 10) == k) {
            words.push_back(word(10 * k));
            v -= 10 * k;
        }
    }
    // Any whole part from 1 to 19 has its word; 10.5 is ten point five.
    const double whole = platform::Int(v);
    if (whole >= 1 && whole <= 19) {
        words.push_back(word(whole));
        v -= whole;
    }
    return v;
}

}  // namespace

std::vector<std::string> numberWords(double n) {
    std::vector<std::string> words;
    // A negative number gives an empty list, so nothing is spoken.
    if (n < 0) return words;
    // Zero would pass through the steps below without adding a word.
    if (n == 0) {
        words.push_back("0");
        return words;
    }
    if (n >= 1000000) {
        const double millions = platform::Int(n / 1000000);
        if (millions >= 1 && millions <= 19) words.push_back(word(millions));
        n -= millions * 1000000;
        words.push_back("million");
    }
    if (n >= 1000) {
        const double thousands = platform::Int(n / 1000);
        sayBelowThousand(thousands, words);
        n -= thousands * 1000;
        words.push_back("thousand");
    }
    const double fraction = sayBelowThousand(n, words);
    if (fraction > 0) {
        const double rounded = platform::roundTo(fraction, 1);
        words.push_back("point");
        // For 45.3 the fraction is multiplied to about 3; rounding removes floating-point residue
        // before it becomes a file name.
        words.push_back(word(std::round(rounded * 10)));
    }
    return words;
}

}  // namespace ombrisa
