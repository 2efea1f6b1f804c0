// Numeric operations that game rules and stored files depend on: whole part,
// truncation, banker's rounding, integer division of rounded operands,
// rounding to n decimals, and numbers as saves and speech write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Largest whole number not above v (7.9 -> 7, -2.5 -> -3).
double Int(double v);
// v with its fraction dropped toward zero (7.9 -> 7, -2.5 -> -2).
double Fix(double v);
// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Beyond the range of long long (infinities too) the nearest end of the range;
// NaN gives 0.
long long roundEven(double v);
// v with its fraction dropped toward zero, held to the range of int; NaN gives 0.
int clampedToInt(double v);
// a \ b: both rounded with roundEven, then the quotient truncated toward zero
// (held to the range of long long). Throws std::domain_error when the rounded
// divisor is 0.
long long intDiv(double a, double b);
// Nearest value with n decimals, a decimal half going to the even neighbour.
double roundTo(double v, int decimals);

// A number as text: shortest form with up to 15 significant digits, no
// exponent for ordinary magnitudes ("0.5", "-3", "250").
std::string numberText(double v);
// A number as the text files write it: a blank before a number that is not
// negative, the number, one blank after (" 250 ", "-3 ").
std::string printedNumber(double v);
// The leading numeric part of a text, blanks skipped; "12abc" -> 12,
// ".5" -> 0.5, "" or "abc" -> 0. A number beyond the range of a double
// ("1e400") is no number either and gives 0; "inf" and "nan" are texts.
double val(std::string_view text);
// True when the whole text (blanks around it allowed) reads as a number that
// a double holds: never for "1e400", "inf" or "nan".
bool isNumeric(std::string_view text);
// A number the player typed, read whole (blanks around it allowed): a number
// too large for a double keeps its sign as an infinity ("1e400" -> +inf), so
// a range check can still say which limit it passed. Nothing for a text that
// is not written as a number at all.
std::optional<double> typedNumber(std::string_view text);

}  // namespace platform
