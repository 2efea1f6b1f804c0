// One sound buffer playing in the mixer, with a SoundBuffer's transport
// (platform/api/sound.h): play once or looping, stop keeping the position, a
// finished one-shot back at 0, frequency by resampling, position in buffer
// frames.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/mixer.h"
#include "platform/core/wav_loader.h"

namespace platform {

// Frequencies a buffer accepts besides 0 (the file's own rate).
inline constexpr int kFrequencyMin = 100;
inline constexpr int kFrequencyMax = 200000;

class BufferVoice final : public MixerSource {
  public:
    // Joins the mixer at once, stopped at frame 0.
    BufferVoice(Mixer& mixer, std::shared_ptr<const DecodedSound> sound);
    // Leaves the mixer first, so the buffer falls silent at once.
    ~BufferVoice() override;

    // Playing on: only the loop flag changes. A one-shot that ended is at 0.
    void play(bool loop);
    void stop();
    bool isPlaying() const;

    // Hz, or 0 for the file's own rate; throws SoundError out of range.
    void setFrequency(int hz);
    int frequency() const;

    // Frames at kBufferRate; throws SoundError beyond the sound's length.
    void setPosition(std::size_t frame);
    std::size_t position() const;
    std::size_t lengthFrames() const { return sound_->frames(); }

    std::size_t render(float* stereo, std::size_t frames) noexcept override;

  private:
    std::size_t copyFrames(float* stereo, std::size_t frames) noexcept;
    std::size_t interpolateFrames(float* stereo, std::size_t frames) noexcept;
    void interpolateFrame(float* frame, double at) const noexcept;
    void finish() noexcept;

    Mixer& mixer_;
    const std::shared_ptr<const DecodedSound> sound_;
    // Shared with render(), under the mixer's lock.
    bool playing_ = false;
    bool looping_ = false;
    double position_ = 0.0;  // frames of the sound, fraction included
    double step_ = 1.0;      // frames of the sound per output frame
    int frequency_;
};

}  // namespace platform
