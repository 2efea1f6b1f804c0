// The sound device of both back ends: buffers are voices of one mixer, fed
// from decoded files kept by path. The real back end lets an audio device
// pull the mixer; tests render it offline, or not at all.
#pragma once

#include <memory>
#include <string>

#include "platform/api/sound.h"
#include "platform/core/mixer.h"
#include "platform/core/mp3_preview.h"
#include "platform/core/wav_cache.h"

namespace platform {

class MixerSoundDevice final : public SoundDevice {
  public:
    // `feeding`: who decodes previews ahead of the mixer (a worker thread of
    // each preview in a real run; the mixer itself when it renders offline).
    explicit MixerSoundDevice(Mixer& mixer, PreviewFeeding feeding = PreviewFeeding::mixer)
        : mixer_(mixer), feeding_(feeding) {}

    // Buffers must be destroyed before the mixer.
    std::unique_ptr<SoundBuffer> createBufferFromFile(const std::string& path,
                                                      int slot = -1) override;
    // Previews stream from their file through the same mixer.
    std::unique_ptr<PreviewPlayer> openPreview(const std::string& path, int channel = -1) override;

    const WavCache& cache() const { return cache_; }

  private:
    Mixer& mixer_;
    const PreviewFeeding feeding_;
    WavCache cache_;
};

}  // namespace platform
