// The sim screen reader: prints what it is handed. It answers unless a test
// says it is not there.
#pragma once

#include "platform/api/screenreader.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimScreenReader : public ScreenReader {
  public:
    explicit SimScreenReader(Transcript& transcript) : transcript_(transcript) {}

    // No reader running: nothing is handed over and ready() is false.
    void setReady(bool ready) { ready_ = ready; }

    void say(const std::string& engine, const std::string& text, bool interrupt) override;
    void silence() override;
    bool ready() const override { return ready_; }

  private:
    Transcript& transcript_;
    bool ready_ = true;
};

}  // namespace platform
