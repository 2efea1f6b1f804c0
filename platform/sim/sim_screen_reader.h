// The sim screen reader: prints what it is handed. It answers unless a test
// says it is not there; a test can also let it be found missing mid-run.
#pragma once

#include <string>
#include <vector>

#include "platform/api/screenreader.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimScreenReader : public ScreenReader {
  public:
    explicit SimScreenReader(Transcript& transcript) : transcript_(transcript) {}

    // No reader running: nothing is handed over and ready() is false.
    void setReady(bool ready) { state_ = ready ? ReaderState::Ready : ReaderState::Unavailable; }
    // The reader's state becomes `state`; a change to Ready or Unavailable is
    // told to the program at once, as the real reader tells it, with the
    // texts it will never speak.
    void become(ReaderState state, const std::string& reason = "",
                const std::vector<std::string>& unsaid = {});

    void say(const std::string& engine, const std::string& text, bool interrupt) override;
    void silence() override;
    bool ready() const override { return state_ == ReaderState::Ready; }
    ReaderState state() const override { return state_; }
    void onStateChange(StateHandler handler) override { handler_ = std::move(handler); }
    // As the real reader: an unavailable one is being reached again (Trying)
    // until the test tells the look's outcome with become().
    void lookAgainNow() override;
    std::string lastError() const override { return reason_; }

    // Every text handed over, with whether it cut the program's earlier
    // speech short, which the transcript does not show.
    struct Said {
        std::string text;
        bool interrupt = false;
        bool operator==(const Said&) const = default;
    };
    const std::vector<Said>& said() const { return said_; }

  private:
    Transcript& transcript_;
    ReaderState state_ = ReaderState::Ready;
    std::string reason_;
    StateHandler handler_;
    std::vector<Said> said_;
};

}  // namespace platform
