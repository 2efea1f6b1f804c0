// A speech-dispatcher daemon of the test's own, on a unix socket in a
// temporary folder, speaking into ALSA's null device and logging every
// command it receives, so a test can read what reached it.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "tests/support/child_process.h"

namespace testsupport {

class PrivateSpeechd {
  public:
    // Listens at `socketPath`, or in its own folder when that is "".
    explicit PrivateSpeechd(const std::string& socketPath = "");
    // "unix_socket:PATH", as SPEECHD_ADDRESS takes it.
    std::string address() const { return "unix_socket:" + socket_; }
    // Waits up to `timeoutMs` for `text` to appear in the daemon's log.
    bool logged(const std::string& text, int timeoutMs = 3000) const;
    // Ends the daemon at once, as a crash would: its socket file stays.
    void kill();

  private:
    TempDir dir_;
    std::string socket_;
    std::unique_ptr<ChildProcess> process_;
};

// A daemon that greets its first client and then never answers again.
class StallingSpeechd {
  public:
    StallingSpeechd();
    ~StallingSpeechd();
    std::string address() const { return "unix_socket:" + dir_.file("stalling.sock"); }

  private:
    TempDir dir_;
    int fd_ = -1;
    int client_ = -1;
    std::thread thread_;
};

// A unix socket that listens and never answers.
class SilentUnixServer {
  public:
    SilentUnixServer();
    ~SilentUnixServer();
    std::string address() const { return "unix_socket:" + dir_.file("silent.sock"); }

  private:
    TempDir dir_;
    int fd_ = -1;
};

}  // namespace testsupport
