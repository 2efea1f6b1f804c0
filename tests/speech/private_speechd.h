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
    PrivateSpeechd();
    // "unix_socket:PATH", as SPEECHD_ADDRESS takes it.
    std::string address() const { return "unix_socket:" + dir_.file("speechd.sock"); }
    // Waits up to `timeoutMs` for `text` to appear in the daemon's log.
    bool logged(const std::string& text, int timeoutMs = 3000) const;

  private:
    TempDir dir_;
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
