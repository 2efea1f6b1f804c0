// Reading WAV files into the format of the sound buffers: interleaved 16-bit
// stereo at kBufferRate, whatever the file's sample size, channels and rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DecodedSound {
    // Interleaved stereo at kBufferRate, 16 bits as the sound files hold them:
    // half the memory of float, and half the reading for the mixer.
    std::vector<std::int16_t> samples;
    int fileRate = 0;  // the file's own rate: a buffer's default frequency

    std::size_t frames() const { return samples.size() / 2; }
};

// What a sound file may declare; anything beyond is no sound we can play.
inline constexpr int kMinWavRate = 1000;
inline constexpr int kMaxWavRate = 384000;
inline constexpr int kMaxWavChannels = 64;
inline constexpr int kMaxWavSeconds = 600;

// Decodes any PCM WAV (8, 16, 24 or 32 bit, float included; mono, stereo or
// more channels, of which the first two are kept; any rate within the bounds
// above). Float samples that are no number or infinite become silence.
// Throws SoundError naming the path when the file is missing or unreadable,
// is not a WAV, holds less data than its header declares, or declares a
// rate, channel count or length beyond the bounds.
DecodedSound loadWav(const std::string& path);

}  // namespace platform
