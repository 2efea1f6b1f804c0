// An MP3 file decoded step by step with libmpg123 into interleaved stereo
// float at the mixer's rate. The file is read as decoding goes, so opening
// even a long file costs only its first frames; decoding allocates nothing.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/mp3_file_reader.h"

struct mpg123_handle_struct;

namespace platform {

class Mp3Decoder {
  public:
    // How the length is found on opening: by a parse of every frame (exact,
    // and it fills the seek index; it reads the whole file), or from the
    // first frames alone (exact for files that carry their frame count, an
    // estimate for others).
    enum class Length { scanned, estimated };

    // Opens the file and checks that it holds MP3 audio (a library that
    // opens any file without complaint is asked for the audio format, which
    // only real MPEG audio has). An empty file, or one without a single
    // frame of audio, is refused too. Throws SoundError naming the path.
    // While `cancel` (when given) is true, every read of the file fails, so a
    // long scan on another thread can be cut short.
    Mp3Decoder(const std::string& path, int outputRate, Length length = Length::scanned,
               const std::atomic<bool>* cancel = nullptr);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Writes up to `frames` stereo frames; fewer only at the end of the file.
    std::size_t read(float* stereo, std::size_t frames) noexcept;
    // Moves to an output frame, held inside the file; returns the frame reached.
    std::size_t seek(std::size_t frame) noexcept;
    std::size_t lengthFrames() const { return length_; }
    int rate() const { return rate_; }

  private:
    Mp3FileReader file_;  // libmpg123 reads through callbacks that see only this
    mpg123_handle_struct* handle_ = nullptr;
    std::size_t length_ = 0;
    int rate_;
};

}  // namespace platform
