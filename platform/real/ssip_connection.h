// One connection to the speech-dispatcher daemon, speaking its text protocol
// (SSIP) over a socket in which every wait has a deadline. The daemon is
// found where every speech-dispatcher client looks (SPEECHD_ADDRESS, else
// the user's default socket); libspeechd's own calls would block forever on
// a daemon that stops answering.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

namespace platform {

struct SsipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nothing listens at the daemon's address (no socket there, or a socket left
// by a daemon that has gone).
struct SsipNoDaemon : SsipError {
    SsipNoDaemon(const std::string& reason, std::string defaultSocket)
        : SsipError(reason), defaultSocket(std::move(defaultSocket)) {}
    // The user's default socket, where a client may start the daemon itself;
    // "" when SPEECHD_ADDRESS names the address (someone else runs that one).
    std::string defaultSocket;
};

class SsipConnection {
  public:
    // Connects and introduces the program as `clientName`. Throws SsipError
    // naming the daemon's address and the reason, also when the daemon has
    // not answered within `timeoutMs`; SsipNoDaemon when nothing listens.
    SsipConnection(const std::string& clientName, int timeoutMs);
    ~SsipConnection();
    SsipConnection(const SsipConnection&) = delete;
    SsipConnection& operator=(const SsipConnection&) = delete;

    // Queues one message of plain text (one line, no control characters).
    void speak(const std::string& text);
    // Cancels this connection's messages, never another client's.
    void cancel();

    // For a thread that must cut a wait short: shuts the socket down.
    int socket() const { return fd_; }

  private:
    using Deadline = std::chrono::steady_clock::time_point;
    Deadline deadline() const;
    // Sends `line` and returns the final reply line; throws unless the reply
    // code is `expected`.
    std::string command(const std::string& line, int expected);
    void send(const std::string& data, Deadline until);
    std::string readReply(Deadline until);
    std::string readLine(Deadline until);
    [[noreturn]] void fail(const std::string& reason) const;

    std::string address_;
    int timeoutMs_;
    int fd_ = -1;
    std::string received_;
};

}  // namespace platform
