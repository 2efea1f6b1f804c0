// An MP3 file decoded step by step with libmpg123 into interleaved stereo
// float at the mixer's rate. The file is read into memory when it is opened,
// so decoding touches no disk and allocates nothing: it may run in the audio
// callback.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace platform {

class Mp3Decoder {
  public:
    // Opens the file and checks that it holds MP3 audio (a library that
    // opens any file without complaint is asked for the audio format, which
    // only real MPEG audio has). Throws SoundError naming the path.
    Mp3Decoder(const std::string& path, int outputRate);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Writes up to `frames` stereo frames; fewer only at the end of the file.
    std::size_t read(float* stereo, std::size_t frames) noexcept;
    // Moves to an output frame, held inside the file; returns the frame reached.
    std::size_t seek(std::size_t frame) noexcept;
    std::size_t lengthFrames() const { return length_; }
    int rate() const { return rate_; }

    // The bytes of the file and the reader's place in them (libmpg123 reads
    // through callbacks that see only this).
    struct Memory {
        std::vector<unsigned char> bytes;
        long long position = 0;
    };

  private:
    std::unique_ptr<Memory> file_;
    mpg123_handle_struct* handle_ = nullptr;
    std::size_t length_ = 0;
    int rate_;
};

}  // namespace platform
