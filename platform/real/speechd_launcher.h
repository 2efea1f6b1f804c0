// Starting the user's speech-dispatcher when none answers, as its client
// library does: "speech-dispatcher --spawn" on the socket clients look for.
// The launcher returns once the daemon answers there, or at once when the
// daemon refuses to start (one already runs, or the user's speechd.conf says
// DisableAutoSpawn, which the daemon itself honours). The daemon is the
// user's, shared with every other client: it outlives the program and ends by
// itself a few seconds after its last client has gone, so nothing here ever
// stops it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace platform {

class SpeechdLauncher {
  public:
    // Starts the launcher for the unix socket at `socketPath` ("speech-
    // dispatcher" found on PATH, as the client library finds it). Throws
    // SsipError when it cannot be started.
    explicit SpeechdLauncher(const std::string& socketPath);
    // Collects the launcher; one still running is collected on its own thread.
    ~SpeechdLauncher();
    SpeechdLauncher(const SpeechdLauncher&) = delete;
    SpeechdLauncher& operator=(const SpeechdLauncher&) = delete;

    // Waits for the launcher to end, at most until `until` or until
    // `wakeFd` (when not -1) becomes readable. "" when it reports the daemon
    // started, else why it did not (the daemon's own words where it gave
    // them). Once it has ended, gives the same answer at once.
    std::string wait(std::chrono::steady_clock::time_point until, int wakeFd = -1);
    // Whether the launcher is still at work (it has not ended yet).
    bool running();
    // Whether it has been found ended (by wait() or running()) without
    // starting the daemon.
    bool refused() const { return outcome_ && !outcome_->empty(); }

    // At most this much of what the launcher writes is kept: its last words.
    static constexpr std::size_t kKeptOutput = 4096;

  private:
    void readOutput();
    void collect(int status);

    pid_t pid_ = -1;
    int pidFd_ = -1;
    int output_ = -1;                     // reading end of the launcher's standard error
    std::string said_;                    // the last kKeptOutput bytes of it
    std::optional<std::string> outcome_;  // once collected
};

}  // namespace platform
