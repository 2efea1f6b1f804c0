/*
 * Joins one mixer to an SDL output and forwards buffer and preview requests to the device built on
 * that mixer. The constructor keeps a failed opening as text, and checkOutput() throws it when
 * asked.
 */
#include "platform/real/real_sound_device.h"

namespace platform {

RealSoundDevice::RealSoundDevice() {
    try {
        output_ = std::make_unique<SdlAudioOutput>(mixer_);
    } catch (const SoundError& error) {
        // output_ stays empty here, which is how checkOutput() knows of the failure.
        outputError_ = error.what();
    }
}

// The device stops pulling before the mixer goes.
RealSoundDevice::~RealSoundDevice() {
    output_.reset();
}

std::unique_ptr<SoundBuffer> RealSoundDevice::createBufferFromFile(const std::string& path,
                                                                   int slot) {
    return buffers_.createBufferFromFile(path, slot);
}

void RealSoundDevice::checkOutput() const {
    if (!output_) throw SoundError(outputError_);
}

std::unique_ptr<PreviewPlayer> RealSoundDevice::openPreview(const std::string& path, int channel) {
    return buffers_.openPreview(path, channel);
}

}  // namespace platform
