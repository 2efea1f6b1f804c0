#include "platform/core/atomic_save.h"

#include <fcntl.h>
#include <stdlib.h>  // mkostemp
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/core/plain_file.h"

namespace platform {

namespace {

constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kOwnerOnlyBits = S_IRUSR | S_IWUSR;

// The process's umask, read without changing it (umask() would, for a moment
// every other thread could create a file in).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
    return 022;
}

struct Existing {
    mode_t mode;
    gid_t group;
};

std::optional<Existing> existingFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Existing{st.st_mode & kPermissionBits, st.st_gid};
}

mode_t modeFor(const std::optional<Existing>& existing, FileAccess access) {
    if (existing)
        return access == FileAccess::OwnerOnly ? existing->mode & kOwnerOnlyBits : existing->mode;
    return access == FileAccess::OwnerOnly ? kOwnerOnlyBits : 0666 & ~currentUmask();
}

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// ".name.XXXXXX" in the target's folder: the leading dot hides it, and a
// name a player types can never be taken for it, since mkstemp only ever
// creates a file that was not there.
std::string temporaryPattern(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + ".XXXXXX";
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const std::string& path) {
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary file: removed unless it was renamed over the target.
class Temporary {
  public:
    explicit Temporary(const std::string& target) : path_(temporaryPattern(target)) {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) throw FileError(failure("cannot write", target));
    }
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) std::remove(path_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    bool renameOver(const std::string& target) {
        renamed_ = std::rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }
    // Gives the file the name `target` only while nothing has that name.
    // False with errno EEXIST when something has.
    bool renameToFreeName(const std::string& target) {
        renamed_ =
            ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
        if (renamed_ || (errno != EINVAL && errno != ENOSYS)) return renamed_;
        // A file system without such renames: a hard link claims a name just
        // as atomically, and the temporary goes as usual.
        return ::link(path_.c_str(), target.c_str()) == 0;
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool renamed_ = false;
};

// The whole text on the disk under the temporary name, with `mode`, before
// the temporary takes the name `path`.
void fill(Temporary& temp, mode_t mode, std::string_view content, const std::string& path) {
    if (::fchmod(temp.fd(), mode) != 0 || !writeWholly(temp.fd(), content) ||
        ::fsync(temp.fd()) != 0 || !temp.close())
        throw FileError(failure("cannot write", path));
}

}  // namespace

void saveFileAtomically(const std::string& path, std::string_view content, FileAccess access) {
    const std::optional<Existing> existing = existingFile(path);
    Temporary temp(path);
    // A group the owner belongs to is kept; any other is beyond our rights.
    if (existing) (void)::fchown(temp.fd(), static_cast<uid_t>(-1), existing->group);
    fill(temp, modeFor(existing, access), content, path);
    if (!temp.renameOver(path)) throw FileError(failure("cannot replace", path));
    syncFolder(path);
}

bool saveNewFileAtomically(const std::string& path, std::string_view content, unsigned mode) {
    Temporary temp(path);
    fill(temp, static_cast<mode_t>(mode) & kPermissionBits & ~currentUmask(), content, path);
    if (!temp.renameToFreeName(path)) {
        if (errno == EEXIST) return false;
        throw FileError(failure("cannot write", path));
    }
    syncFolder(path);
    return true;
}

}  // namespace platform
