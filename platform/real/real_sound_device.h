// The sound device of a real run: buffers are voices of one mixer, which the
// audio device pulls. A device that cannot be opened does not stop the
// program here: buffers are still made, and checkOutput() tells the program,
// which shows its own message.
#pragma once

#include <memory>
#include <string>

#include "platform/api/sound.h"
#include "platform/core/mixer.h"
#include "platform/core/mixer_sound_device.h"
#include "platform/real/sdl_audio_output.h"

namespace platform {

class RealSoundDevice final : public SoundDevice {
  public:
    // Opens the default output device (SDL_AUDIODRIVER picks another driver).
    RealSoundDevice();
    ~RealSoundDevice() override;
    RealSoundDevice(const RealSoundDevice&) = delete;
    RealSoundDevice& operator=(const RealSoundDevice&) = delete;

    std::unique_ptr<SoundBuffer> createBufferFromFile(const std::string& path,
                                                      int slot = -1) override;
    void checkOutput() const override;
    std::unique_ptr<PreviewPlayer> openPreview(const std::string& path, int channel = -1) override;

    // The mixer every sound of the program goes through (the voice joins it too).
    Mixer& mixer() { return mixer_; }

  private:
    Mixer mixer_;
    MixerSoundDevice buffers_{mixer_, PreviewFeeding::worker};
    std::unique_ptr<SdlAudioOutput> output_;
    std::string outputError_;  // why the device could not be opened
};

}  // namespace platform
