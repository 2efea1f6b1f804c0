#include "thezorvel/engine/settings_text.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/core/numbers.h"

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

bool keepDamagedCopy(const std::string& path) {
    std::error_code error;
    std::filesystem::copy_file(path, path + ".damaged",
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

}  // namespace thezorvel
