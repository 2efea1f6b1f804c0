#include "thezorvel/engine/settings_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "platform/core/atomic_save.h"
#include "platform/core/bounded_read.h"
#include "platform/core/numbers.h"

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
    return keptCopyNames(path, kind).name + (number == 1 ? std::string() : std::to_string(number));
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

enum class Name { Free, Taken, Unknown };

// Anything by that name takes it, a link that leads nowhere too: the user
// may have made it, and a copy written through it would land elsewhere.
Name nameState(const std::string& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) return Name::Taken;
    return errno == ENOENT ? Name::Free : Name::Unknown;
}

bool isPlainFile(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first number from `number` on whose name is free; 0 when none is, or
// when a name cannot be looked at.
int firstFreeNumber(const std::string& path, std::string_view kind, int number) {
    for (; number <= kMostCopies; ++number) {
        const Name state = nameState(copyName(path, kind, number));
        if (state == Name::Free) return number;
        if (state == Name::Unknown) return 0;
    }
    return 0;
}

}  // namespace

platform::NumberedNames keptCopyNames(const std::string& path, std::string_view kind) {
    return {path + "." + std::string(kind), kMostCopies};
}

std::optional<std::string> keepNumberedCopy(const std::string& path, std::string_view content,
                                            std::string_view kind) {
    int number = firstFreeNumber(path, kind, 1);
    if (number == 0) return std::nullopt;
    if (number > 1) {
        const std::string newest = copyName(path, kind, number - 1);
        if (isPlainFile(newest) && sameAsCopy(newest, content)) return newest;
    }
    const unsigned mode = permissionBitsOf(path);
    // Written whole before it takes its name, so a crash leaves no torn copy;
    // a name someone took meanwhile is left to them.
    while (number != 0) {
        const std::string copy = copyName(path, kind, number);
        try {
            if (platform::saveNewFileAtomically(copy, content, mode)) return copy;
        } catch (const platform::FileError&) {
            return std::nullopt;
        }
        number = firstFreeNumber(path, kind, number + 1);
    }
    return std::nullopt;
}

}  // namespace thezorvel
