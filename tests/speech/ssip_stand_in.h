// A process at speech-dispatcher's socket as a test scripts it: a daemon that
// answers late or refuses, or something that is no daemon at all and floods
// whoever connects. It listens at a unix socket of the test's own and serves
// each connection on a thread of its own until the object goes.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace testsupport {

// What a daemon answers each command with: whole answers, each line but the
// last ended by "\r\n" (the stand-in ends the last).
struct SsipAnswers {
    std::string clientName = "208 OK CLIENT NAME SET";
    std::string speak = "230 OK RECEIVING DATA";
    // The answer to each message's end, in turn, taken round again.
    std::vector<std::string> ends = {"225-1\r\n225 OK MESSAGE QUEUED"};
    std::string cancel = "213 OK CANCELED";
};

class SsipStandIn {
  public:
    enum class Plays {
        Late,          // answers every command at once, every message `lateMs` late
        SlowSteps,     // answers everything, the introduction too, `lateMs` late
        Refusing,      // greets, then refuses every message until takeTexts()
        EndlessBytes,  // answers the introduction with bytes and never a line end
        EndlessLines,  // answers it with continuation lines, fast, never ending the answer
        HugeLine,      // answers it with one well-formed line of 20 MB
        Greeting,      // answers it with the given pieces, a pause between them
    };

    explicit SsipStandIn(Plays plays, int lateMs = 0) : SsipStandIn(plays, lateMs, {}, {}) {}
    // Plays Greeting with `pieces`.
    explicit SsipStandIn(std::vector<std::string> pieces)
        : SsipStandIn(Plays::Greeting, 0, std::move(pieces), {}) {}
    // Plays Late with `answers`.
    explicit SsipStandIn(SsipAnswers answers, int lateMs = 0)
        : SsipStandIn(Plays::Late, lateMs, {}, std::move(answers)) {}
    ~SsipStandIn();
    SsipStandIn(const SsipStandIn&) = delete;
    SsipStandIn& operator=(const SsipStandIn&) = delete;

    std::string address() const { return "unix_socket:" + dir_.file("standin.sock"); }
    // How many times a message with this text has arrived.
    int arrivals(const std::string& text) const;
    // Whether it arrives within `ms`.
    bool arrived(const std::string& text, int ms) const;
    // How many connections it has accepted.
    int connections() const;
    // From now on, a Refusing stand-in takes every message at once.
    void takeTexts() { refusing_ = false; }

  private:
    SsipStandIn(Plays plays, int lateMs, std::vector<std::string> pieces, SsipAnswers answers);
    void acceptAll();
    void serve(int client);
    void answer(int client);
    // The answer to SPEAK and its message; false once the connection ends.
    bool answerMessage(int client, int lateMs);
    void greet(int client);
    bool pause(int ms) const;  // false when the stand-in is ending

    const Plays plays_;
    const int lateMs_;
    const std::vector<std::string> pieces_;
    const SsipAnswers answers_;
    std::atomic<bool> refusing_{true};
    TempDir dir_;
    int listening_ = -1;
    int stop_ = -1;  // an eventfd, readable once the stand-in ends
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<int> clients_;
    std::vector<std::thread> servers_;
    std::map<std::string, int> arrivals_;
    std::size_t messages_ = 0;  // ends answered, on every connection
};

}  // namespace testsupport
