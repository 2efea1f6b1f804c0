// Opening a file by name when only a plain file will do. Whatever else a
// player's folder holds under that name (a pipe, a device, a folder, a
// socket) is refused at once instead of being waited on or read forever, and
// a file opened for writing is never reached through a symbolic link or a
// hard link, either of which could lead our writes to any file the player
// may write.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An open file descriptor, closed when the object goes.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    int release() noexcept;
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// A plain file opened, or why it was not.
struct PlainFile {
    FileHandle file;         // open when the name led to a plain file
    std::uint64_t size = 0;  // its size in bytes when it was opened
    int error = 0;           // the errno of the refusal; ENOENT when nothing is there
    std::string reason;      // the refusal as a player is told it ("it is not a plain file")

    bool opened() const { return static_cast<bool>(file); }
    bool missing() const { return error == ENOENT; }
};

// For reading. A symbolic link is followed and a hard link taken: it harms
// nothing to read through either, and a sound folder may well be a link.
PlainFile openPlainFileForReading(const std::string& path);

enum class WriteOpen {
    Truncate,   // emptied, or created when missing: a log made anew
    Append,     // written at its end, or created when missing: a log kept
    CreateNew,  // only a file that was not there: a copy kept beside a file
};

// For writing. The file is created with `createMode` less the umask when the
// way asks for it; a symbolic link in its place is refused, as is a file
// with more than one name (error EMLINK), and the file is emptied only once
// it is known to be a plain one with this name alone. The descriptor blocks as
// usual afterwards.
PlainFile openPlainFileForWriting(const std::string& path, WriteOpen how,
                                  unsigned createMode = 0666);

// Writes all of `text`; false with errno set when the file would not take it.
bool writeWholly(int fd, std::string_view text);

// A short reason a player can be told, for the errors a file commonly meets.
std::string fileErrorReason(int error);

}  // namespace platform
