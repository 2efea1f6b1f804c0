#include "platform/core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <utility>

namespace platform {

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release() noexcept {
    return std::exchange(fd_, -1);
}

std::string fileErrorReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case EISDIR:
            return "it is a folder";
        case EIO:
            return "the disk could not read it";
        case ELOOP:
            return "it is a symbolic link";
        case EMLINK:
            return "it is a hard link: the file has another name too";
        // Opening a pipe nobody reads, or a socket, without waiting.
        case ENXIO:
            return "it is not a plain file";
        default: {
            std::string text = std::strerror(error);
            if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
            return text;
        }
    }
}

bool writeWholly(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

namespace {

PlainFile refused(int error, std::string reason) {
    PlainFile result;
    result.error = error;
    result.reason = std::move(reason);
    return result;
}

PlainFile refused(int error) {
    return refused(error, fileErrorReason(error));
}

enum class Use { Reading, Writing };

// Anything but a plain file is let go before a byte of it is used. A file
// to be written must also have this one name: through a hard link, emptying
// or adding to "our" log would change the file under its other name too.
PlainFile keepIfPlain(FileHandle file, Use use) {
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return refused(errno);
    if (S_ISDIR(st.st_mode)) return refused(EISDIR);
    if (!S_ISREG(st.st_mode)) return refused(EINVAL, "it is not a plain file");
    if (use == Use::Writing && st.st_nlink > 1) return refused(EMLINK);
    PlainFile result;
    result.file = std::move(file);
    result.size = static_cast<std::uint64_t>(st.st_size);
    return result;
}

int writeFlags(WriteOpen how) {
    // No O_TRUNC: a device or pipe would be "emptied" before it is looked at.
    switch (how) {
        case WriteOpen::Truncate:
            return O_CREAT;
        case WriteOpen::Append:
            return O_CREAT | O_APPEND;
        case WriteOpen::CreateNew:
            return O_CREAT | O_EXCL;
    }
    return 0;
}

}  // namespace

PlainFile openPlainFileForReading(const std::string& path) {
    // Not blocking: opening a pipe waits for a writer otherwise.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) return refused(errno);
    return keepIfPlain(std::move(file), Use::Reading);
}

PlainFile openPlainFileForWriting(const std::string& path, WriteOpen how, unsigned createMode) {
    // Not blocking: opening a pipe for writing waits for a reader otherwise.
    FileHandle file(::open(path.c_str(),
                           O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | writeFlags(how),
                           static_cast<mode_t>(createMode)));
    if (!file) return refused(errno);
    PlainFile result = keepIfPlain(std::move(file), Use::Writing);
    if (!result.opened()) return result;
    const int fd = result.file.get();
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refused(errno);
    if (how == WriteOpen::Truncate && ::ftruncate(fd, 0) != 0) return refused(errno);
    return result;
}

}  // namespace platform
