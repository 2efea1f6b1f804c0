// The sound device of both back ends: buffers are voices of one mixer, fed
// from decoded files kept by path. The real back end lets an audio device
// pull the mixer; tests render it offline, or not at all.
#pragma once

#include <memory>
#include <string>

#include "platform/api/sound.h"
#include "platform/core/mixer.h"
#include "platform/core/wav_cache.h"

namespace platform {

class MixerSoundDevice final : public SoundDevice {
  public:
    explicit MixerSoundDevice(Mixer& mixer) : mixer_(mixer) {}

    // Buffers must be destroyed before the mixer.
    std::unique_ptr<SoundBuffer> createBufferFromFile(const std::string& path,
                                                      int slot = -1) override;
    // Previews stream from their file through the same mixer.
    std::unique_ptr<PreviewPlayer> openPreview(const std::string& path,
                                               int channel = -1) override;

    const WavCache& cache() const { return cache_; }

  private:
    Mixer& mixer_;
    WavCache cache_;
};

}  // namespace platform
