// The audio device of the real back end: SDL2 pulls the mixer from its audio
// thread in small blocks, so a sound starts within a few milliseconds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/mixer.h"

namespace platform {

class SdlAudioOutput {
  public:
    // Frames the device asks for at a time: 512 at 22050 Hz is 23 ms.
    static constexpr int kDefaultDeviceFrames = 512;

    // Opens the default output device of SDL's default driver at the
    // mixer's rate and starts it; SDL_AUDIODRIVER (e.g. "disk" with
    // SDL_DISKAUDIOFILE) picks another driver. Throws SoundError naming the
    // driver when no device can be opened. The mixer must outlive this.
    explicit SdlAudioOutput(Mixer& mixer, int deviceFrames = kDefaultDeviceFrames);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int deviceFrames() const { return deviceFrames_; }
    const std::string& driverName() const { return driverName_; }

  private:
    std::uint32_t device_ = 0;
    int deviceFrames_ = 0;
    std::string driverName_;
};

}  // namespace platform
