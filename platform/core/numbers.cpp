#include "numbers.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace platform {

double Int(double v) {
    return std::floor(v);
}

double Fix(double v) {
    return std::trunc(v);
}

namespace {

// 2^63, the first double above the range of long long; -2^63 is its lowest value.
constexpr double kLongLongLimit = 9223372036854775808.0;

}  // namespace

long long roundEven(double v) {
    if (std::isnan(v)) return 0;
    const double whole = std::nearbyint(v);
    if (whole >= kLongLongLimit) return LLONG_MAX;
    if (whole < -kLongLongLimit) return LLONG_MIN;
    return static_cast<long long>(whole);
}

int clampedToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= INT_MIN) return INT_MIN;
    if (v >= INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

long long intDiv(double a, double b) {
    const long long divisor = roundEven(b);
    if (divisor == 0) throw std::domain_error("Division by zero");
    const long long dividend = roundEven(a);
    // The one quotient outside the range: the lowest value divided by -1.
    if (divisor == -1) return dividend == LLONG_MIN ? LLONG_MAX : -dividend;
    return dividend / divisor;
}

double roundTo(double v, int decimals) {
    if (decimals <= 0) return static_cast<double>(roundEven(v));
    const double scale = std::pow(10.0, decimals);
    // Strip binary noise first so that 2.675 counts as the decimal half it reads as.
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", v * scale);
    const double scaled = std::strtod(text, nullptr);
    return std::nearbyint(scaled) / scale;
}

std::string numberText(double v) {
    if (v == 0) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    std::string s = text;
    return s;
}

std::string printedNumber(double v) {
    const std::string digits = numberText(v);
    return (v < 0 ? "" : " ") + digits + " ";
}

namespace {

// Length of the numeric prefix starting at text[pos], or 0.
size_t numericPrefix(std::string_view text, size_t pos) {
    size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i - pos;
}

size_t skipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos;
}

// The value of a numeric prefix, or nothing when it lies beyond the range of
// a double ("1e400"): such a text is not a number the program can hold.
std::optional<double> finiteValue(std::string_view prefix) {
    const double v = std::strtod(std::string(prefix).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

double val(std::string_view text) {
    const size_t start = skipBlanks(text, 0);
    const size_t length = numericPrefix(text, start);
    if (length == 0) return 0;
    return finiteValue(text.substr(start, length)).value_or(0);
}

bool isNumeric(std::string_view text) {
    const size_t start = skipBlanks(text, 0);
    const size_t length = numericPrefix(text, start);
    if (length == 0) return false;
    if (skipBlanks(text, start + length) != text.size()) return false;
    return finiteValue(text.substr(start, length)).has_value();
}

std::optional<double> typedNumber(std::string_view text) {
    const size_t start = skipBlanks(text, 0);
    const size_t length = numericPrefix(text, start);
    if (length == 0 || skipBlanks(text, start + length) != text.size()) return std::nullopt;
    // strtod gives +-HUGE_VAL (an infinity) past the range and 0 below it.
    return std::strtod(std::string(text.substr(start, length)).c_str(), nullptr);
}

}  // namespace platform
