#include "numbers.h"

#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace platform {

double Int(double v) { return std::floor(v); }

double Fix(double v) { return std::trunc(v); }

long long roundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

long long intDiv(double a, double b) {
    const long long divisor = roundEven(b);
    if (divisor == 0) throw std::domain_error("Division by zero");
    return roundEven(a) / divisor;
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
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++expDigits;
        if (expDigits > 0) i = j;
    }
    return i - pos;
}

size_t skipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos;
}

}  // namespace

double val(std::string_view text) {
    const size_t start = skipBlanks(text, 0);
    const size_t length = numericPrefix(text, start);
    if (length == 0) return 0;
    return std::strtod(std::string(text.substr(start, length)).c_str(), nullptr);
}

bool isNumeric(std::string_view text) {
    const size_t start = skipBlanks(text, 0);
    const size_t length = numericPrefix(text, start);
    if (length == 0) return false;
    return skipBlanks(text, start + length) == text.size();
}

}  // namespace platform
