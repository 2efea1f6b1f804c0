#include "platform/core/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "platform/api/sound.h"

namespace platform {

namespace {

// Older libraries need the one-time set-up; newer ones ignore it.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

ssize_t readFile(void* handle, void* buffer, size_t bytes) {
    return static_cast<Mp3FileReader*>(handle)->read(buffer, bytes);
}

off_t seekFile(void* handle, off_t offset, int whence) {
    return static_cast<Mp3FileReader*>(handle)->seek(offset, whence);
}

}  // namespace

Mp3Decoder::Mp3Decoder(const std::string& path, int outputRate, Length length,
                       const std::atomic<bool>* cancel)
    : file_(path, cancel), rate_(outputRate) {
    initLibrary();
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_) throw SoundError("cannot decode " + path + ": " + mpg123_plain_strerror(error));
    const auto fail = [&](const char* what) {
        const std::string reason = mpg123_strerror(handle_);
        mpg123_delete(handle_);
        throw SoundError(path + " " + what + " (" + reason + ")");
    };
    // Mono files come out on both sides; any other rate is resampled by the library.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0.0);
    mpg123_format_none(handle_);
    if (mpg123_format(handle_, outputRate, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
        fail("cannot be decoded at the mixer's rate");
    if (mpg123_replace_reader_handle(handle_, readFile, seekFile, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, &file_) != MPG123_OK)
        fail("cannot be opened");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
        fail("holds no MP3 audio");
    // A full scan gives the exact length (and a seek index), so a loop
    // restarts where the audio really ends.
    if (length == Length::scanned && mpg123_scan(handle_) != MPG123_OK) fail("cannot be read");
    const off_t frames = mpg123_length(handle_);
    if (frames <= 0) fail("holds no MP3 audio");
    length_ = static_cast<std::size_t>(frames);
}

Mp3Decoder::~Mp3Decoder() {
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

std::size_t Mp3Decoder::read(float* stereo, std::size_t frames) noexcept {
    constexpr std::size_t kFrameBytes = 2 * sizeof(float);
    std::size_t done = 0;
    while (done < frames) {
        std::size_t bytes = 0;
        const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(stereo + 2 * done),
                                       (frames - done) * kFrameBytes, &bytes);
        done += bytes / kFrameBytes;
        if (result == MPG123_NEW_FORMAT) continue;
        if (result != MPG123_OK || bytes == 0) break;
    }
    return done;
}

std::size_t Mp3Decoder::seek(std::size_t frame) noexcept {
    const std::size_t target = std::min(frame, length_);
    const off_t reached = mpg123_seek(handle_, static_cast<off_t>(target), SEEK_SET);
    return reached < 0 ? 0 : static_cast<std::size_t>(reached);
}

}  // namespace platform
