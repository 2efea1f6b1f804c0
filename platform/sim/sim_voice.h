// The sim voice: prints what it is asked to say and takes no virtual time, so
// a synchronous sentence returns at once and a voice is never still speaking
// when the script goes on.
#pragma once

#include <memory>

#include "platform/api/voice.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimVoiceFactory : public VoiceFactory {
  public:
    explicit SimVoiceFactory(Transcript& transcript) : transcript_(transcript) {}

    // A machine without voice data: createVoice throws VoiceError.
    void setVoiceDataMissing(bool missing) { missing_ = missing; }

    std::unique_ptr<Voice> createVoice() override;

  private:
    Transcript& transcript_;
    bool missing_ = false;
};

}  // namespace platform
