/*
 * Puts the SoundBuffer and SoundDevice interfaces on top of the mixer. A buffer passes its calls
 * to a BufferVoice and converts between the bytes its callers count in and the frames the voice
 * counts in. The device makes buffers from sounds loaded through its cache and previews that
 * stream by path, all attached to the same mixer.
 */
#include "platform/core/mixer_sound_device.h"

#include <utility>

#include "platform/core/buffer_voice.h"
#include "platform/core/mp3_preview.h"

namespace platform {

namespace {

// Positions are counted in bytes of the buffer format, 22050 Hz 16-bit stereo
// (kBufferRate), whatever the mixer's own rate.
constexpr long kBytesPerFrame = 4;

class MixerSoundBuffer final : public SoundBuffer {
  public:
    MixerSoundBuffer(Mixer& mixer, std::shared_ptr<const DecodedSound> sound)
        : voice_(mixer, std::move(sound)) {}

    void play(bool loop) override { voice_.play(loop); }
    void stop() override { voice_.stop(); }
    void setVolume(int hundredthsDb) override { voice_.setVolume(hundredthsDb); }
    void setPan(int pan) override { voice_.setPan(pan); }
    void setFrequency(int hz) override { voice_.setFrequency(hz); }
    void setCurrentPosition(long bytes) override {
        // Checked before the cast below, which would turn a negative position into a huge frame
        // number.
        if (bytes < 0) throw SoundError("position " + std::to_string(bytes) + " is negative");
        // The division rounds down to a whole frame, so left and right cannot be swapped: byte 10
        // becomes frame 2, which starts at byte 8.
        voice_.setPosition(static_cast<std::size_t>(bytes / kBytesPerFrame));
    }
    bool isPlaying() const override { return voice_.isPlaying(); }
    int volume() const override { return voice_.volume(); }
    int pan() const override { return voice_.pan(); }
    int frequency() const override { return voice_.frequency(); }
    long currentPosition() const override {
        return static_cast<long>(voice_.position()) * kBytesPerFrame;
    }
    long lengthBytes() const override {
        return static_cast<long>(voice_.lengthFrames()) * kBytesPerFrame;
    }

  private:
    BufferVoice voice_;
};

}  // namespace

std::unique_ptr<SoundBuffer> MixerSoundDevice::createBufferFromFile(const std::string& path,
                                                                    int /*slot*/) {
    // The slot has no influence here; the path alone selects the sound.
    return std::make_unique<MixerSoundBuffer>(mixer_, cache_.load(path));
}

std::unique_ptr<PreviewPlayer> MixerSoundDevice::openPreview(const std::string& path,
                                                             int /*channel*/) {
    return std::make_unique<Mp3Preview>(mixer_, path, feeding_);
}

}  // namespace platform
