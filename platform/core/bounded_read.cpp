/*
 * Loads a whole file into memory under a byte cap, checking the size found at opening first and
 * then the running total while reading, and reports each failure as a status with a reason rather
 * than an exception of its own.
 */
#include "platform/core/bounded_read.h"

#include <unistd.h>

#include <cerrno>

#include "platform/core/plain_file.h"

namespace platform {

namespace {

FileRead refused(FileRead::Status status, std::string reason) {
    FileRead result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// Reads to the end, but never more than one byte past the cap: a file that
// grows after its size was looked at is still refused.
FileRead readUpTo(int fd, std::uint64_t maxBytes, std::uint64_t sizeHint) {
    FileRead result;
    // The caller has already refused a size above the cap, so this reservation can't exceed
    // maxBytes.
    result.bytes.reserve(static_cast<std::size_t>(sizeHint));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(FileRead::Status::Unreadable, fileErrorReason(errno));
        if (n == 0) break;
        // Tested before appending: with a cap of 100 and 90 bytes held, a read of 20 is refused,
        // while exactly 100 bytes pass.
        if (result.bytes.size() + static_cast<std::uint64_t>(n) > maxBytes)
            return refused(FileRead::Status::TooLarge, "the file is too large");
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileRead::Status::Read;
    return result;
}

}  // namespace

FileRead readBoundedFile(const std::string& path, std::uint64_t maxBytes) {
    const PlainFile file = openPlainFileForReading(path);
    if (file.missing()) return refused(FileRead::Status::Missing, "");
    if (!file.opened()) return refused(FileRead::Status::Unreadable, file.reason);
    if (file.size > maxBytes) return refused(FileRead::Status::TooLarge, "the file is too large");
    return readUpTo(file.file.get(), maxBytes, file.size);
}

}  // namespace platform
