// A sound device that tells the transcript what the program does with its
// sound slots (`sound SLOT load FILE`, `play once|loop`, `stop`, `volume V`,
// `pan P`, `frequency F`, `position N`) and passes everything on to the device
// it wraps, so the sounds still play, end and report as they would.
#pragma once

#include <string>

#include "platform/api/sound.h"
#include "platform/sim/transcript.h"

namespace platform {

class SoundRecorder final : public SoundDevice {
  public:
    // File names are shown relative to `programFolder`.
    SoundRecorder(SoundDevice& device, Transcript& transcript, std::string programFolder)
        : device_(device), transcript_(transcript), folder_(std::move(programFolder)) {}

    // Prints the load only once the device accepted the file.
    std::unique_ptr<SoundBuffer> createBufferFromFile(const std::string& path,
                                                      int slot = -1) override;
    // Prints the open only once the device accepted the file (preview_recorder.h).
    std::unique_ptr<PreviewPlayer> openPreview(const std::string& path,
                                               int channel = -1) override;

  private:
    SoundDevice& device_;
    Transcript& transcript_;
    std::string folder_;
};

}  // namespace platform
