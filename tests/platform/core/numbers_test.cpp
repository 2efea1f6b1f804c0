/*
 * Pins the rules for rounding, dividing, printing and reading numbers with small tables of values.
 * Ties go to the even neighbour, and values too large for an integer stop at its limit instead of
 * overflowing. Division builds on the same rounding, so it inherits both rules.
 */
#include "platform/core/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace platform;

TEST(Numbers, WholePartTruncationAndBankersRounding) {
    EXPECT_EQ(Int(7.9), 7);
    // Int goes down to the next whole number while Fix drops the fraction, so they differ only
    // below zero.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(7.9), 7);
    EXPECT_EQ(Fix(-2.5), -2);
    struct Case {
        double in;
        long long out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}};
    for (const auto& c : cases) EXPECT_EQ(roundEven(c.in), c.out) << c.in;
}

TEST(Numbers, IntegerDivisionRoundsOperandsFirst) {
    EXPECT_EQ(intDiv(7, 2), 3);
    EXPECT_EQ(intDiv(2.5, 1.5), 1);  // 2 \ 2
    // The quotient is cut toward zero: -3.5 becomes -3.
    EXPECT_EQ(intDiv(-7, 2), -3);
    EXPECT_EQ(intDiv(9.5, 3.5), 2);  // 10 \ 4
    // The divisor is zero only after rounding, and that is the value tested.
    EXPECT_THROW(intDiv(1, 0.4), std::domain_error);
}

TEST(Numbers, RoundingToDecimalsTakesTheDecimalHalfToEven) {
    EXPECT_DOUBLE_EQ(roundTo(1.25, 1), 1.2);
    EXPECT_DOUBLE_EQ(roundTo(1.35, 1), 1.4);
    // The double nearest 2.675 lies slightly below it, yet the tie is judged on the decimal digits
    // and goes up to the even 8.
    EXPECT_DOUBLE_EQ(roundTo(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundTo(0.1 + 0.2, 2), 0.3);
}

TEST(Numbers, TextsOfNumbers) {
    EXPECT_EQ(numberText(250), "250");
    EXPECT_EQ(numberText(0.5), "0.5");
    EXPECT_EQ(numberText(0.1 + 0.2), "0.3");
    // A number that is not negative gets a blank where the minus would stand, and each ends with a
    // blank.
    EXPECT_EQ(printedNumber(250), " 250 ");
    EXPECT_EQ(printedNumber(-3), "-3 ");
    // val reads as far as the number goes, while isNumeric wants the whole text to be one, blanks
    // around it aside.
    EXPECT_DOUBLE_EQ(val(" 12abc"), 12);
    EXPECT_DOUBLE_EQ(val(".5"), 0.5);
    EXPECT_DOUBLE_EQ(val(""), 0);
    EXPECT_TRUE(isNumeric(" 250 "));
    EXPECT_FALSE(isNumeric("25x"));
    EXPECT_FALSE(isNumeric(""));
}

// The largest double is about 1.8e308, so 1e308 is a number and 1e309 is not. The words for
// infinity and NaN are refused too.
TEST(Numbers, NumbersBeyondADoubleAreNotNumbers) {
    for (const char* text : {"1e400", "-1E400", "+1e999", "inf", "-INF", "Infinity", "nan", "NaN",
                             "-nan", " 1e309 "}) {
        EXPECT_FALSE(isNumeric(text)) << text;
        EXPECT_EQ(val(text), 0) << text;
    }
    EXPECT_TRUE(isNumeric("1e308"));
    EXPECT_EQ(val("1e-400"), 0) << "too small to hold reads as 0, still a number";
    EXPECT_TRUE(isNumeric("1e-400"));
}

TEST(Numbers, ATypedNumberPastADoubleKeepsItsSign) {
    EXPECT_EQ(typedNumber(" 12 "), 12);
    // Unlike val, which gives 0 here, the overflow stays visible as an infinity with the typed
    // sign.
    EXPECT_EQ(typedNumber("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(typedNumber("-1e400"), -std::numeric_limits<double>::infinity());
    for (const char* text : {"", "  ", "12x", "inf", "nan"})
        EXPECT_FALSE(typedNumber(text)) << text;
}

TEST(Numbers, RoundingHoldsValuesOutsideTheIntegerRanges) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const struct {
        double in;
        long long even;
        int clamped;
    } cases[] = {
        {kInf, LLONG_MAX, INT_MAX},
        {-kInf, LLONG_MIN, INT_MIN},
        {nan, 0, 0},
        {1e300, LLONG_MAX, INT_MAX},
        {-1e19, LLONG_MIN, INT_MIN},
        {9223372036854775808.0, LLONG_MAX, INT_MAX},
        {-9223372036854775808.0, LLONG_MIN, INT_MIN},
        {3e9, 3000000000LL, INT_MAX},
        {-2147483648.5, -2147483648LL, INT_MIN},
        {2147483646.9, 2147483647LL, 2147483646},
    };
    // The two differ on 2147483646.9: roundEven goes up to 2147483647, clampedToInt drops the
    // fraction.
    for (const auto& c : cases) {
        EXPECT_EQ(roundEven(c.in), c.even) << c.in;
        EXPECT_EQ(clampedToInt(c.in), c.clamped) << c.in;
    }
    // Minus infinity is first held at LLONG_MIN, whose negation does not fit in a long long, so
    // the quotient is held at LLONG_MAX.
    EXPECT_EQ(intDiv(-kInf, -1), LLONG_MAX);
    EXPECT_EQ(intDiv(kInf, 1000), LLONG_MAX / 1000);
    EXPECT_EQ(intDiv(nan, 3), 0);
    EXPECT_TRUE(std::isinf(roundTo(kInf, 2)));
}
