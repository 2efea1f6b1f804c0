#include "platform/core/leftover_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

bool isLeftoverTemporaryName(std::string_view entry, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [entry](const std::string& name) { return isTemporaryNameOf(entry, name); });
}

int removeLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isLeftoverTemporaryName(entry->d_name, names) || !removable(fd, entry->d_name))
            continue;
        // unlinkat never follows a link, and refuses a folder put there since.
        if (::unlinkat(fd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

}  // namespace platform
