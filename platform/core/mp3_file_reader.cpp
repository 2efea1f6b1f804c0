/*
 * Reads an MP3 file through one buffer for the decoder's callbacks. position_ is the logical place
 * in the file, while bufferStart_ and filled_ say which stretch the buffer holds. seek() only
 * moves position_, and read() goes to the file only when that place lies outside the buffer.
 */
#include "platform/core/mp3_file_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/api/sound.h"
#include "platform/core/plain_file.h"

namespace platform {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

// A pipe or a device named as a preview would hold the decoder forever.
PlainFile openMp3(const std::string& path) {
    PlainFile mp3 = openPlainFileForReading(path);
    if (!mp3.opened()) throw SoundError("cannot open the MP3 file " + path + ": " + mp3.reason);
    if (mp3.size == 0) throw SoundError(path + " is empty: it holds no MP3 audio");
    return mp3;
}

}  // namespace

Mp3FileReader::Mp3FileReader(const std::string& path, const std::atomic<bool>* cancel)
    : cancel_(cancel) {
    PlainFile mp3 = openMp3(path);
    file_ = std::move(mp3.file);
    size_ = static_cast<off_t>(mp3.size);
    buffer_.resize(kBufferBytes);
}

Mp3FileReader::~Mp3FileReader() = default;

ssize_t Mp3FileReader::read(void* to, std::size_t bytes) noexcept {
    // Tested before the buffer, so a cancelled read fails even when its bytes are at hand.
    if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
        errno = ECANCELED;
        return -1;
    }
    // The end is exclusive: with 65536 bytes held from 0, position 65536 calls for a refill.
    const bool buffered =
        position_ >= bufferStart_ && position_ < bufferStart_ + static_cast<off_t>(filled_);
    if (!buffered) {
        ssize_t n;
        // pread takes an explicit offset, so the descriptor's own never has to follow position_. A
        // call interrupted by a signal is repeated.
        do n = ::pread(file_.get(), buffer_.data(), buffer_.size(), position_);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return n;
        bufferStart_ = position_;
        filled_ = static_cast<std::size_t>(n);
    }
    const auto at = static_cast<std::size_t>(position_ - bufferStart_);
    // May return fewer bytes than asked: with 100 left in the buffer, a request for 4096 gets 100
    // and the next call refills.
    const std::size_t n = std::min(bytes, filled_ - at);
    std::memcpy(to, buffer_.data() + at, n);
    position_ += static_cast<off_t>(n);
    return static_cast<ssize_t>(n);
}

off_t Mp3FileReader::seek(off_t offset, int whence) noexcept {
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : size_;
    const off_t to = base + offset;
    // Only places before the start are refused. One past the end is accepted, and a read there
    // returns 0 as at the end of the file.
    if (to < 0) {
        errno = EINVAL;
        return -1;
    }
    position_ = to;
    return to;
}

}  // namespace platform
