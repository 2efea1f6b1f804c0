/*
 * Decodes an MP3 held whole in memory with libmpg123. The constructor loads the file, gives the
 * library callbacks over those bytes, fixes the output format and scans for the length; it either
 * completes with a positive length or throws. read() and seek() then work in output frames of two
 * floats.
 */
#include "platform/core/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/api/sound.h"

namespace platform {

namespace {

// Older libraries need the one-time set-up; newer ones ignore it.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// The library's read callback. It returns what is left when that is less than asked (10 bytes left
// of 4096 wanted gives 10), and 0 at the end, which the library takes as end of file.
ssize_t readMemory(void* handle, void* buffer, size_t bytes) {
    auto* file = static_cast<Mp3Decoder::Memory*>(handle);
    const long long left = static_cast<long long>(file->bytes.size()) - file->position;
    const std::size_t n = static_cast<std::size_t>(std::clamp<long long>(left, 0, bytes));
    if (n > 0) std::memcpy(buffer, file->bytes.data() + file->position, n);  // empty: no data()
    file->position += static_cast<long long>(n);
    return static_cast<ssize_t>(n);
}

// The library's seek callback, with lseek's results. The end itself is a valid place, anything
// outside the file returns -1 and leaves the position alone. In a file of 1000 bytes, -128 from
// the end gives 872.
off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* file = static_cast<Mp3Decoder::Memory*>(handle);
    const long long size = static_cast<long long>(file->bytes.size());
    const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : size;
    const long long to = base + offset;
    if (to < 0 || to > size) return -1;
    file->position = to;
    return static_cast<off_t>(to);
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SoundError("cannot open the MP3 file " + path);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The bytes sit in a heap object because the library keeps its address; it has to outlive the
// handle.
Mp3Decoder::Mp3Decoder(const std::string& path, int outputRate)
    : file_(std::make_unique<Memory>(Memory{readFile(path), 0})), rate_(outputRate) {
    initLibrary();
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_) throw SoundError("cannot decode " + path + ": " + mpg123_plain_strerror(error));
    // The reason is copied first, since its text may depend on the handle. The handle must be
    // deleted here because the destructor does not run when a constructor throws.
    const auto fail = [&](const char* what) {
        const std::string reason = mpg123_strerror(handle_);
        mpg123_delete(handle_);
        handle_ = nullptr;
        throw SoundError(path + " " + what + " (" + reason + ")");
    };
    // Mono files come out on both sides; any other rate is resampled by the library.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0.0);
    // Clears the formats accepted by default, so the one set next is the only choice and the
    // output cannot follow the file's own rate.
    mpg123_format_none(handle_);
    if (mpg123_format(handle_, outputRate, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
        fail("cannot be decoded at the mixer's rate");
    // The reader must be replaced before the handle is opened. No cleanup callback is given, as
    // file_ owns the memory.
    if (mpg123_replace_reader_handle(handle_, readMemory, seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, file_.get()) != MPG123_OK)
        fail("cannot be opened");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Makes the library find a first frame; opening alone does not prove there is audio. The
    // values returned are not used.
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
        fail("holds no MP3 audio");
    // A full scan gives the exact length (and a seek index), so a loop
    // restarts where the audio really ends.
    mpg123_scan(handle_);
    // Counted in samples per channel at the output rate, which is the frame unit of read() and
    // seek(). Errors are negative and are refused together with zero.
    const off_t length = mpg123_length(handle_);
    if (length <= 0) fail("holds no MP3 audio");
    length_ = static_cast<std::size_t>(length);
}

Mp3Decoder::~Mp3Decoder() {
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

std::size_t Mp3Decoder::read(float* stereo, std::size_t frames) noexcept {
    constexpr std::size_t kFrameBytes = 2 * sizeof(float);
    std::size_t done = 0;
    while (done < frames) {
        std::size_t bytes = 0;
        // Offsets count floats and sizes count bytes: with 100 of 256 frames done, writing resumes
        // 200 floats in with room for 1248 bytes.
        const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(stereo + 2 * done),
                                       (frames - done) * kFrameBytes, &bytes);
        done += bytes / kFrameBytes;
        // A format notice can come without any samples, so it must not be mistaken for the end.
        // Frames delivered along with a final status were already counted above.
        if (result == MPG123_NEW_FORMAT) continue;
        if (result != MPG123_OK || bytes == 0) break;
    }
    return done;
}

std::size_t Mp3Decoder::seek(std::size_t frame) noexcept {
    // The clamp also keeps the cast below in range, since length_ itself came from an off_t.
    const std::size_t target = std::min(frame, length_);
    const off_t reached = mpg123_seek(handle_, static_cast<off_t>(target), SEEK_SET);
    return reached < 0 ? 0 : static_cast<std::size_t>(reached);
}

}  // namespace platform
