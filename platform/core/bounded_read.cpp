#include "platform/core/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// A short reason a player can be told, for the errors a file commonly meets.
std::string reasonFor(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case EISDIR:
            return "it is a folder";
        case EIO:
            return "the disk could not read it";
        default: {
            std::string text = std::strerror(error);
            if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
            return text;
        }
    }
}

FileRead refused(FileRead::Status status, std::string reason) {
    FileRead result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads to the end, but never more than one byte past the cap: a file that
// grows after its size was looked at is still refused.
FileRead readUpTo(int fd, std::uint64_t maxBytes, std::uint64_t sizeHint) {
    FileRead result;
    result.bytes.reserve(static_cast<std::size_t>(sizeHint));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(FileRead::Status::Unreadable, reasonFor(errno));
        if (n == 0) break;
        if (result.bytes.size() + static_cast<std::uint64_t>(n) > maxBytes)
            return refused(FileRead::Status::TooLarge, "the file is too large");
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileRead::Status::Read;
    return result;
}

}  // namespace

FileRead readBoundedFile(const std::string& path, std::uint64_t maxBytes) {
    // Not blocking: a pipe put in the file's place must not hang the program.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENOENT) return refused(FileRead::Status::Missing, "");
        return refused(FileRead::Status::Unreadable, reasonFor(errno));
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return refused(FileRead::Status::Unreadable, reasonFor(errno));
    if (S_ISDIR(st.st_mode)) return refused(FileRead::Status::Unreadable, reasonFor(EISDIR));
    if (!S_ISREG(st.st_mode))
        return refused(FileRead::Status::Unreadable, "it is not a plain file");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxBytes) return refused(FileRead::Status::TooLarge, "the file is too large");
    return readUpTo(file.get(), maxBytes, size);
}

}  // namespace platform
