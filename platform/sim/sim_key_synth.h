// The sim keystroke synthesiser: prints the keys it types, which it types only
// while the program's window is active.
#pragma once

#include "platform/api/screenreader.h"
#include "platform/api/window.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimKeySynth : public KeySynth {
  public:
    SimKeySynth(Transcript& transcript, WindowServices& window)
        : transcript_(transcript), window_(window) {}

    bool sendChord(const std::initializer_list<int>& keyCodes) override;

  private:
    Transcript& transcript_;
    WindowServices& window_;
};

}  // namespace platform
