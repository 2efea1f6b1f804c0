// Reading a file that came from outside: it is looked at before it is read,
// so a missing file, one that cannot be read (and why), and one far larger
// than its reader can mean are told apart without reading a byte of them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct FileRead {
    enum class Status { Missing, Unreadable, TooLarge, Read };
    Status status = Status::Missing;
    std::string bytes;   // the whole file, when Read
    std::string reason;  // why not, when Unreadable or TooLarge ("permission denied")

    bool read() const { return status == Status::Read; }
};

// Each reader declares the most bytes a file of its kind can sensibly hold.
// A plain file larger than that is refused from its size alone.
FileRead readBoundedFile(const std::string& path, std::uint64_t maxBytes);

// The smallest cap a reader declares: room for any hand-edited small file.
inline constexpr std::uint64_t kSmallFileCap = 64 * 1024;
// Above every cap a reader declares; the bound for a reader that names none.
inline constexpr std::uint64_t kLargestFileCap = 64 * 1024 * 1024;

}  // namespace platform
