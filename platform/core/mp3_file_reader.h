// The bytes of an MP3 file as libmpg123 reads them: through a buffer of its
// own, since the library asks for a few bytes at a time and a system call
// each would cost more than the decoding; and with a flag that, once set,
// fails every further read, so that a long scan on another thread can be cut
// short.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/plain_file.h"

namespace platform {

class Mp3FileReader {
  public:
    // Opens the file; an empty one holds no MP3 to decode, and anything but
    // a plain file (a pipe, a device, a folder) is refused without waiting.
    // Throws SoundError naming the path.
    Mp3FileReader(const std::string& path, const std::atomic<bool>* cancel);
    ~Mp3FileReader();
    Mp3FileReader(const Mp3FileReader&) = delete;
    Mp3FileReader& operator=(const Mp3FileReader&) = delete;

    // As read(2) and lseek(2) on the file.
    ssize_t read(void* to, std::size_t bytes) noexcept;
    off_t seek(off_t offset, int whence) noexcept;

  private:
    FileHandle file_;
    off_t size_ = 0;
    const std::atomic<bool>* cancel_;
    std::vector<unsigned char> buffer_;
    off_t bufferStart_ = 0;   // the file offset of buffer_[0]
    std::size_t filled_ = 0;  // bytes of the file in buffer_
    off_t position_ = 0;
};

}  // namespace platform
