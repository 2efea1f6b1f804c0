// One connection to the speech-dispatcher daemon, speaking its text protocol
// (SSIP) over a socket in which every wait has a deadline. The daemon is
// found where every speech-dispatcher client looks (SPEECHD_ADDRESS, else
// the user's default socket); libspeechd's own calls would block forever on
// a daemon that stops answering.
#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

struct SsipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The message was handed over whole: the daemon may speak it, so it is
// never sent again, whatever came back.
struct SsipHandedOver : SsipError {
    using SsipError::SsipError;
};

// ... but its answer did not come.
struct SsipUnconfirmed : SsipHandedOver {
    using SsipHandedOver::SsipHandedOver;
};

// ... and the daemon answered it with a refusal. `inStep`: the answer was
// well formed (a reply code), so the connection is still in step with the
// daemon and is worth keeping.
struct SsipTextRefused : SsipHandedOver {
    SsipTextRefused(const std::string& reason, bool inStep)
        : SsipHandedOver(reason), inStep(inStep) {}
    bool inStep;
};

// A command the daemon refused with a well-formed answer: nothing was handed
// over, and the connection is still in step with the daemon.
struct SsipRefused : SsipError {
    using SsipError::SsipError;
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

// Every answer is read as the daemon's own client library reads it: a final
// reply line with a code of 1xx or 2xx is success, anything else (3xx and
// above, or no code) a refusal, which the calls throw as an SsipError (an
// SsipRefused when it was a reply code, which leaves the connection usable).
class SsipConnection {
  public:
    // Connects and introduces the program as `clientName`. Throws SsipError
    // naming the daemon's address and the reason, also when the connection
    // and the introduction together take longer than `timeoutMs`, the time
    // each later call (speak, cancel) gets whole too; SsipNoDaemon when
    // nothing listens.
    // Every wait, the introduction's included, ends early with an SsipError
    // once `wakeFd` (when not -1) is readable: a program that stops never
    // waits for the daemon.
    SsipConnection(const std::string& clientName, int timeoutMs, int wakeFd = -1);
    ~SsipConnection();
    SsipConnection(const SsipConnection&) = delete;
    SsipConnection& operator=(const SsipConnection&) = delete;

    // Queues one message of plain text (one line, no control characters).
    // Once the text was sent whole, throws only an SsipHandedOver: an
    // SsipTextRefused when the daemon refused it, an SsipUnconfirmed when no
    // answer came.
    void speak(const std::string& text);
    // After an SsipUnconfirmed whose answer was only late (its time-out
    // passed; the connection holds): waits one more call's time for that
    // answer, so that a daemon busy for a moment settles the text, and one
    // that does not answer is known within two calls rather than at some
    // later text. Throws as speak() does; returns when the text was taken.
    void settleLateAnswer();
    // Whether the last text's answer is still to come on this connection.
    bool answerOwed() const { return answerOwed_; }
    // Cancels this connection's messages, never another client's.
    void cancel();

    // No answer line of the daemon's is anywhere near this long; a longer
    // one (not counting its "\r\n") is an error, so whatever answers at the
    // socket is held in bounded memory.
    static constexpr std::size_t kMaxLine = 4096;

  private:
    using Deadline = std::chrono::steady_clock::time_point;
    Deadline deadline() const;
    // Sends `line` and returns the final reply line; throws when it is a
    // refusal.
    std::string command(const std::string& line, Deadline until);
    void send(const std::string& data, Deadline until);
    std::string readReply(Deadline until);
    // The answer to a message's end: a refusal is final for the text.
    void takeTextAnswer(Deadline until);
    std::string readLine(Deadline until);
    // Waits for `events` on the socket; fails at the deadline or on a wake.
    void await(short events, Deadline until, const char* timedOut);
    [[noreturn]] void fail(const std::string& reason) const;
    // `reason`, naming the daemon's address.
    std::string at(const std::string& reason) const;
    [[noreturn]] void failLongLine() const;

    std::string address_;
    int timeoutMs_;
    int wakeFd_;
    int fd_ = -1;
    std::string received_;
    bool answerOwed_ = false;
};

}  // namespace platform
