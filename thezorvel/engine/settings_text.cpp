#include "thezorvel/engine/settings_text.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/numbers.h"
#include "platform/core/textfile.h"

namespace thezorvel {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::optional<int> wholeNumber(std::string_view line) {
    const std::string_view field = line.substr(0, line.find(','));
    if (!platform::isNumeric(field)) return std::nullopt;
    const double value = platform::Int(platform::val(field));
    if (std::isnan(value)) return std::nullopt;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (value <= kLow) return std::numeric_limits<int>::min();
    if (value >= kHigh) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

namespace {

// More copies than anyone keeps by hand; past it no copy is made.
constexpr int kMostDamagedCopies = 9999;

std::string damagedCopyName(const std::string& path, int number) {
    return path + ".damaged" + (number == 1 ? std::string() : std::to_string(number));
}

std::optional<std::string> contentOf(const std::string& path) {
    try {
        return platform::readWholeFile(path);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> keepDamagedCopy(const std::string& path, std::string_view content) {
    std::error_code error;
    int number = 1;
    while (number <= kMostDamagedCopies &&
           std::filesystem::exists(damagedCopyName(path, number), error))
        ++number;
    if (error || number > kMostDamagedCopies) return std::nullopt;
    if (number > 1) {
        const std::string newest = damagedCopyName(path, number - 1);
        const std::optional<std::string> kept = contentOf(newest);
        if (kept && *kept == content) return newest;
    }
    const std::string copy = damagedCopyName(path, number);
    // Without overwriting: a copy made meanwhile under that name stays.
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, error);
    if (error) return std::nullopt;
    return copy;
}

}  // namespace thezorvel
