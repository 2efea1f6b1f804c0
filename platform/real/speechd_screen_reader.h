// The screen readers' stand-in: text handed to speech-dispatcher, which Linux
// screen readers speak through. Every daemon call runs on a worker thread
// with a time-out; the connection is opened on first use. When nothing
// answers at the user's default address, the daemon is started there once a
// run (see SpeechdLauncher), and texts wait for it meanwhile. A daemon that
// is missing or stuck reads as "not ready" and is tried again after a pause.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/api/screenreader.h"

namespace platform {

class SpeechDispatcherReader final : public ScreenReader {
  public:
    static constexpr int kDefaultTimeoutMs = 1000;
    // After a failure, texts are dropped for this long before the daemon is
    // tried again (a screen reader started later is then heard).
    static constexpr int kRetryMs = 3000;

    // `clientName` names the program to the daemon (and the user's settings
    // for it there).
    explicit SpeechDispatcherReader(std::string clientName, int timeoutMs = kDefaultTimeoutMs);
    // Waits for the worker, at most about one time-out.
    ~SpeechDispatcherReader() override;
    SpeechDispatcherReader(const SpeechDispatcherReader&) = delete;
    SpeechDispatcherReader& operator=(const SpeechDispatcherReader&) = delete;

    void say(const std::string& engine, const std::string& text, bool interrupt) override;
    void silence() override;
    // True also while a daemon started for us is coming up: texts said
    // meanwhile are spoken once it answers (or dropped if it never does).
    bool ready() const override;

    // Why the reader is not ready (naming the daemon's address), or "".
    std::string lastError() const;

  private:
    struct Shared;
    void start() const;

    std::shared_ptr<Shared> shared_;
    mutable std::thread worker_;
    mutable bool waitedForOpen_ = false;
};

}  // namespace platform
