#include "thezorvel/engine/settings_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/core/bounded_read.h"
#include "platform/core/numbers.h"
#include "platform/core/plain_file.h"

namespace thezorvel {

SplitLines splitLines(std::string_view text, std::size_t keep) {
    SplitLines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (lines.count++ < keep) lines.kept.emplace_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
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
constexpr int kMostCopies = 9999;

std::string copyName(const std::string& path, std::string_view kind, int number) {
    return path + "." + std::string(kind) + (number == 1 ? std::string() : std::to_string(number));
}

// The newest copy holds the same text: read no more of it than `content` has.
bool sameAsCopy(const std::string& copy, std::string_view content) {
    const platform::FileRead kept = platform::readBoundedFile(copy, content.size());
    return kept.read() && kept.bytes == content;
}

unsigned permissionBitsOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0666;
    return st.st_mode & 0777;
}

// Only a name nobody took meanwhile: a copy made there since stays.
bool writeNewCopy(const std::string& copy, std::string_view content, unsigned mode) {
    const platform::PlainFile file =
        platform::openPlainFileForWriting(copy, platform::WriteOpen::CreateNew, mode);
    if (!file.opened()) return false;
    if (platform::writeWholly(file.file.get(), content) && ::fsync(file.file.get()) == 0)
        return true;
    std::remove(copy.c_str());
    return false;
}

}  // namespace

std::optional<std::string> keepNumberedCopy(const std::string& path, std::string_view content,
                                            std::string_view kind) {
    std::error_code error;
    int number = 1;
    while (number <= kMostCopies && std::filesystem::exists(copyName(path, kind, number), error))
        ++number;
    if (error || number > kMostCopies) return std::nullopt;
    if (number > 1) {
        const std::string newest = copyName(path, kind, number - 1);
        if (sameAsCopy(newest, content)) return newest;
    }
    const std::string copy = copyName(path, kind, number);
    if (!writeNewCopy(copy, content, permissionBitsOf(path))) return std::nullopt;
    return copy;
}

}  // namespace thezorvel
