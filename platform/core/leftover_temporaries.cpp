#include "platform/core/leftover_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

namespace platform {

namespace {

// mkostemp fills its six X with these.
constexpr std::size_t kUniqueLength = 6;

// mkostemp draws each of the six from lower and upper case letters and
// digits, so its six almost always mix two kinds; six of one kind ("backup",
// "202401") is taken for a name somebody chose and kept. About one leftover
// in a hundred is thus kept too, which is the lesser harm.
bool isUniquePart(std::string_view text) {
    if (text.size() != kUniqueLength) return false;
    bool lower = false, upper = false, digit = false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) || u > 0x7f) return false;
        lower = lower || std::islower(u);
        upper = upper || std::isupper(u);
        digit = digit || std::isdigit(u);
    }
    return int{lower} + int{upper} + int{digit} >= 2;
}

// NAME in ".NAME.XXXXXX"; empty when `entry` is too short to be one.
std::string_view savedNameIn(std::string_view entry) {
    if (entry.size() < 2 + kUniqueLength) return {};
    return entry.substr(1, entry.size() - 2 - kUniqueLength);
}

// 2 up to `last`, written as a program numbers its copies: the first copy
// bears no number, and no number starts with a zero.
bool isCopyNumber(std::string_view digits, int last) {
    if (digits.empty() || digits[0] < '1' || digits[0] > '9') return false;
    int number = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    return error == std::errc() && stop == end && number >= 2 && number <= last;
}

bool isTemporaryOfNumbered(std::string_view entry, const NumberedNames& family) {
    if (isTemporaryNameOf(entry, family.name)) return true;
    const std::string_view saved = savedNameIn(entry);
    const std::string_view name = family.name;
    return saved.size() > name.size() && saved.substr(0, name.size()) == name &&
           isCopyNumber(saved.substr(name.size()), family.last) && isTemporaryNameOf(entry, saved);
}

bool longUnchanged(const struct stat& st) {
    const std::time_t now = std::time(nullptr);
    return now - st.st_mtim.tv_sec >= kLeftoverTemporaryAge.count();
}

// Looked at without following a link; only our own plain files qualify.
bool removable(int folder, const char* entry) {
    struct stat st {};
    if (::fstatat(folder, entry, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && longUnchanged(st);
}

}  // namespace

bool isTemporaryNameOf(std::string_view entry, std::string_view name) {
    // "." name "." XXXXXX
    if (name.empty() || entry.size() != name.size() + 2 + kUniqueLength) return false;
    return entry[0] == '.' && entry.substr(1, name.size()) == name &&
           entry[1 + name.size()] == '.' && isUniquePart(entry.substr(2 + name.size()));
}

bool isLeftoverTemporaryName(std::string_view entry, const std::vector<std::string>& names,
                             const std::vector<NumberedNames>& numbered) {
    return std::any_of(
               names.begin(), names.end(),
               [entry](const std::string& name) { return isTemporaryNameOf(entry, name); }) ||
           std::any_of(numbered.begin(), numbered.end(), [entry](const NumberedNames& family) {
               return isTemporaryOfNumbered(entry, family);
           });
}

int removeLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names,
                              const std::vector<NumberedNames>& numbered) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isLeftoverTemporaryName(entry->d_name, names, numbered) ||
            !removable(fd, entry->d_name))
            continue;
        // unlinkat never follows a link, and refuses a folder put there since.
        if (::unlinkat(fd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

}  // namespace platform
