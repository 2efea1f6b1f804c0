// The sim answer to whether a screen reader runs: none, unless a test says
// one does. None is how a player without a screen reader starts the
// programs, with speech-dispatcher alone speaking their screen-reader modes.
#pragma once

#include "platform/api/reader_presence.h"

namespace platform {

class SimReaderPresence final : public ReaderPresence {
  public:
    void setRunning(bool running) { running_ = running; }
    bool running() const override { return running_; }

  private:
    bool running_ = false;
};

}  // namespace platform
