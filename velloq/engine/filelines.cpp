/*
 * Reads and writes files that hold one value a line. LineReader counts the lines as it takes them,
 * turns number lines into integers through parseWholeNumber and throws FileFormatError naming the
 * line when one is missing, malformed or out of range. The writers produce lines that the same
 * parser reads back.
 */
#include "velloq/engine/filelines.h"

#include <charconv>
#include <cmath>

#include "platform/core/numbers.h"

namespace velloq {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Use value only when the result is true: for "12x" it may already hold 12.
bool parseWholeNumber(std::string_view line, long long& value) {
    const std::string_view s = trimmed(line);
    if (s.empty()) {
        value = 0;
        return true;
    }
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (ec == std::errc() && ptr == end) return true;
    if (ec == std::errc::result_out_of_range) return false;
    // Rarer spellings of a number (a plus sign, a fraction of zeros, an exponent).
    if (!platform::isNumeric(s)) return false;
    const double v = platform::val(s);
    // Doubles hold whole numbers exactly up to 1e15, so the cast loses nothing; 3.5 fails the
    // floor test.
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e15) return false;
    value = static_cast<long long>(v);
    return true;
}

void LineReader::fail(const std::string& why) const {
    throw FileFormatError("line " + std::to_string(line_) + ": " + why);
}

std::string LineReader::text() {
    // Counted before reading, so a file that ends early is reported with the number of the missing
    // line.
    ++line_;
    try {
        return in_.lineText();
    } catch (const platform::FileError&) {
        fail("the file ends early");
    }
}

int LineReader::number(int lo, int hi, const char* what) {
    const std::string line = text();
    long long value = 0;
    if (!parseWholeNumber(line, value)) fail(std::string(what) + " is not a whole number");
    // Compared as long long, before the cast, so a huge number cannot wrap into the range.
    if (value < lo || value > hi)
        fail(std::string(what) + " " + std::to_string(value) + " is out of range");
    return static_cast<int>(value);
}

void writeNumber(platform::TextFileWriter& out, int value) {
    // Room enough for a 32-bit int, at most 11 characters with its sign, so ec is not looked at.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.line(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void writeTableNumber(platform::TextFileWriter& out, int value) {
    if (value == 0) {
        out.line("");
        return;
    }
    writeNumber(out, value);
}

}  // namespace velloq
