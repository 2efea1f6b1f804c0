#include "platform/core/numbers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform;

TEST(Numbers, WholePartTruncationAndBankersRounding) {
    EXPECT_EQ(Int(7.9), 7);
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
    EXPECT_EQ(intDiv(-7, 2), -3);
    EXPECT_EQ(intDiv(9.5, 3.5), 2);  // 10 \ 4
    EXPECT_THROW(intDiv(1, 0.4), std::domain_error);
}

TEST(Numbers, RoundingToDecimalsTakesTheDecimalHalfToEven) {
    EXPECT_DOUBLE_EQ(roundTo(1.25, 1), 1.2);
    EXPECT_DOUBLE_EQ(roundTo(1.35, 1), 1.4);
    EXPECT_DOUBLE_EQ(roundTo(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundTo(0.1 + 0.2, 2), 0.3);
}

TEST(Numbers, TextsOfNumbers) {
    EXPECT_EQ(numberText(250), "250");
    EXPECT_EQ(numberText(0.5), "0.5");
    EXPECT_EQ(numberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(printedNumber(250), " 250 ");
    EXPECT_EQ(printedNumber(-3), "-3 ");
    EXPECT_DOUBLE_EQ(val(" 12abc"), 12);
    EXPECT_DOUBLE_EQ(val(".5"), 0.5);
    EXPECT_DOUBLE_EQ(val(""), 0);
    EXPECT_TRUE(isNumeric(" 250 "));
    EXPECT_FALSE(isNumeric("25x"));
    EXPECT_FALSE(isNumeric(""));
}
