// Text for the user's screen reader, handed to speech-dispatcher, which Linux
// screen readers speak through. Every daemon call runs on a worker thread
// with a time-out; the connection is opened on first use and held, so the
// daemon never ends for want of clients while the program runs.
//
// When nothing answers at the user's default address, the daemon is started
// there as its own client library would (see SpeechdLauncher), and texts
// wait for it meanwhile, in order. A daemon that goes away is reached again
// on the next text, and started again, but never sooner than
// SpeechdTimes::startPauseMs after the last start.
// A reader that cannot be had is told to the program (onStateChange), once
// for as long as it keeps failing, with the texts it will never speak: a
// daemon that refuses or drops texts, or leaves one unanswered for two
// calls, counts as failing however well it greets, and one that takes some
// texts and fails others keeps failing until it has taken every text for
// SpeechdTimes::steadyMs. Every text is settled (taken, or failed and told)
// within a few calls of its hand-over, never left to the next text. A
// refusal in step with the protocol keeps the connection.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/api/screenreader.h"
#include "platform/real/gui_thread.h"

namespace platform {

// How long the reader gives the daemon, in milliseconds.
struct SpeechdTimes {
    // Each call to the daemon, whole: the connection with its greeting, a
    // text with its answers, a cancel.
    int callMs = 1000;
    // A daemon being started, to listen: seconds on a busy desktop.
    int startMs = 15000;
    // After a failure, texts are dropped for this long before the daemon is
    // looked for again (a screen reader started later is then heard).
    int retryMs = 3000;
    // After a start of the daemon ends, at least this long passes before the
    // next: one that will not start (or stay) is never started again and
    // again.
    int startPauseMs = 30000;
    // After a loss, the reader is back once it has taken every text handed
    // to it for this long, from the first it took: a loss is then told at
    // most once in this time (at most twice a minute), however the daemon
    // mixes taken and failed texts.
    int steadyMs = 30000;
};

class SpeechDispatcherReader final : public ScreenReader {
  public:
    // `clientName` names the program to the daemon (and the user's settings
    // for it there). State changes are handed to the program's thread through
    // `post`.
    SpeechDispatcherReader(std::string clientName, PostToGuiThread post,
                           SpeechdTimes times = SpeechdTimes{});
    // Cuts every wait of the worker's short, the daemon's start included, and
    // joins it.
    ~SpeechDispatcherReader() override;
    SpeechDispatcherReader(const SpeechDispatcherReader&) = delete;
    SpeechDispatcherReader& operator=(const SpeechDispatcherReader&) = delete;

    void say(const std::string& engine, const std::string& text, bool interrupt) override;
    void silence() override;
    // Whether it answers: not while a daemon is being started, nor after a
    // loss until it has taken texts steadily again.
    bool ready() const override;
    ReaderState state() const override;
    void onStateChange(StateHandler handler) override;
    void lookAgainNow() override;

    // Why the reader is not ready (naming the daemon's address), or "".
    std::string lastError() const override;

  private:
    struct Shared;
    void start() const;

    std::shared_ptr<Shared> shared_;
    mutable std::thread worker_;
};

}  // namespace platform
