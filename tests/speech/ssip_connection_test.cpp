// One connection to the daemon against stand-ins that answer as the test
// scripts, and the wait under it: a call ends at its time-out however the
// other end sends, the answer-line limit is the same however the bytes are
// split, and a wait that fails says why.
#include "platform/real/ssip_connection.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/real/deadline.h"
#include "tests/speech/daemon_at.h"
#include "tests/speech/ssip_stand_in.h"
#include "tests/speech/waiting.h"

namespace {

using namespace testsupport;
using platform::SsipConnection;
using platform::SsipError;
using platform::SsipHandedOver;
using platform::SsipTextRefused;
using platform::SsipUnconfirmed;
using Clock = std::chrono::steady_clock;

// The reason the connection was refused, or "" when it was made.
std::string connectionRefusal(int timeoutMs) {
    try {
        SsipConnection connection("test", timeoutMs);
        return "";
    } catch (const SsipError& error) {
        return error.what();
    }
}

// Each answer is read as the daemon's own client library reads it: 1xx and
// 2xx are success, anything else a refusal. A text whose end was answered
// at all was delivered: it arrived once, and the error says it was handed
// over, so it is never sent again.
struct AnswerCase {
    const char* name;
    SsipAnswers answers;
    bool connects;
    bool cancels;
    const char* spoken;  // "taken", "refused" (before the text), "text refused"
    friend void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }
};

class AnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// How speak() went: see AnswerCase::spoken.
std::string speakOutcome(SsipConnection& connection, const std::string& text) {
    try {
        connection.speak(text);
        return "taken";
    } catch (const SsipTextRefused&) {
        return "text refused";
    } catch (const SsipHandedOver& error) {
        return std::string("handed over, unanswered: ") + error.what();
    } catch (const SsipError& error) {
        return "refused";
    }
}

TEST_P(AnswerTest, IsReadAsTheDaemonsLibraryReadsIt) {
    const AnswerCase& c = GetParam();
    SsipStandIn daemon(c.answers);
    const DaemonAt at(daemon.address());
    std::optional<SsipConnection> connection;
    try {
        connection.emplace("test", 3000);
    } catch (const SsipError& error) {
        EXPECT_FALSE(c.connects) << error.what();
        return;
    }
    ASSERT_TRUE(c.connects);
    bool cancelled = true;
    try {
        connection->cancel();
    } catch (const SsipError&) {
        cancelled = false;
    }
    EXPECT_EQ(cancelled, c.cancels);
    EXPECT_EQ(speakOutcome(*connection, "Main menu."), c.spoken);
    const bool handedOver = std::string(c.spoken) != "refused";
    EXPECT_EQ(daemon.arrivals("Main menu."), handedOver ? 1 : 0);
}

SsipAnswers answering(const char* clientName, const char* speak, const char* end,
                      const char* cancel) {
    return SsipAnswers{clientName, speak, {end}, cancel};
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTest,
    ::testing::Values(
        AnswerCase{"TheDaemonsOwnCodes", SsipAnswers{}, true, true, "taken"},
        AnswerCase{"OtherSuccessCodes",
                   answering("200 OK", "231 OK GO ON", "226-7\r\n226 OK QUEUED", "210 OK"), true,
                   true, "taken"},
        AnswerCase{"InformativeCodes",
                   answering("100-note\r\n108 OK", "130 GO ON", "125 OK", "113 OK"), true, true,
                   "taken"},
        AnswerCase{"ClientNameRefused", answering("300 ERR", "230 OK", "225 OK", "213 OK"), false,
                   false, ""},
        AnswerCase{"CancelRefused", answering("208 OK", "230 OK", "225 OK", "401 ERR NO SUCH"),
                   true, false, "taken"},
        AnswerCase{"SpeakRefused", answering("208 OK", "500 ERR", "225 OK", "213 OK"), true, true,
                   "refused"},
        AnswerCase{"EndRefused", answering("208 OK", "230 OK", "301 ERR MESSAGE REFUSED", "213 OK"),
                   true, true, "text refused"},
        AnswerCase{"EndWithoutACode", answering("208 OK", "230 OK", "2x5 OK", "213 OK"), true, true,
                   "text refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every wait of the connection's: a descriptor that always holds data is
// ready at once for poll() even with no time left, and must not be then.
TEST(SsipDeadlineTest, NothingIsReadyOnceTheDeadlineHasPassed) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    pollfd watched{ends[0], POLLIN, 0};
    EXPECT_EQ(platform::pollUntil(&watched, 1, Clock::now() + std::chrono::seconds(5)), 1);
    EXPECT_EQ(platform::pollUntil(&watched, 1, Clock::now()), 0);
    EXPECT_EQ(platform::pollUntil(&watched, 1, Clock::now() - std::chrono::seconds(1)), 0);
    close(ends[0]);
    close(ends[1]);
}

// Continuation lines sent faster than they are read keep a socket readable:
// the call must still end at its time-out, not whenever the sender pauses.
TEST(SsipDeadlineTest, AFloodOfLinesEndsTheCallAtItsTimeOut) {
    constexpr int kCallMs = 300;
    SsipStandIn flood(SsipStandIn::Plays::EndlessLines);
    const DaemonAt at(flood.address());
    const auto start = Clock::now();
    EXPECT_NE(connectionRefusal(kCallMs).find("no answer within 300 ms"), std::string::npos);
    EXPECT_LT(msSince(start), 2 * kCallMs);
}

// Each step of a text answered just within the time-out: the text as a
// whole is one call, and fails at the time-out, not at four of them.
TEST(SsipDeadlineTest, ATextIsOneCallHoweverEachStepIsAnswered) {
    constexpr int kCallMs = 400;
    SsipStandIn slow(SsipStandIn::Plays::SlowSteps, kCallMs * 3 / 4);
    const DaemonAt at(slow.address());
    SsipConnection connection("test", kCallMs);
    const auto start = Clock::now();
    EXPECT_THROW(connection.speak("Main menu."), SsipUnconfirmed);
    EXPECT_GE(msSince(start), kCallMs - 5);
    EXPECT_LT(msSince(start), 2 * kCallMs);
}

// The introduction's answer, sent in the pieces given (a pause between them,
// so each arrives on its own), is taken or refused by its length alone.
struct Split {
    const char* name;
    std::vector<std::string> pieces;
    bool taken;
    friend void PrintTo(const Split& split, std::ostream* out) { *out << split.name; }
};

// An answer line of `length` bytes before its "\r\n".
std::string lineOf(std::size_t length) {
    return "208 " + std::string(length - 4, 'x');
}

class AnswerLineLimitTest : public ::testing::TestWithParam<Split> {};

TEST_P(AnswerLineLimitTest, IsTheSameHoweverTheBytesArrive) {
    SsipStandIn greeter(GetParam().pieces);
    const DaemonAt at(greeter.address());
    const std::string refusal = connectionRefusal(3000);
    if (GetParam().taken) {
        EXPECT_EQ(refusal, "");
    } else {
        EXPECT_NE(refusal.find("longer than 4096"), std::string::npos) << refusal;
    }
}

constexpr std::size_t kLimit = SsipConnection::kMaxLine;

INSTANTIATE_TEST_SUITE_P(
    Splits, AnswerLineLimitTest,
    ::testing::Values(Split{"AtTheLimit", {lineOf(kLimit) + "\r\n"}, true},
                      Split{"AtTheLimitInThreePieces",
                            {lineOf(kLimit).substr(0, 1000), lineOf(kLimit).substr(1000), "\r\n"},
                            true},
                      Split{"AtTheLimitItsEndSplit", {lineOf(kLimit) + "\r", "\n"}, true},
                      Split{"OneOverWithItsEnd", {lineOf(kLimit + 1) + "\r\n"}, false},
                      Split{"OneOverItsEndLater", {lineOf(kLimit + 1), "\r\n"}, false},
                      Split{"OneOverItsEndSplit", {lineOf(kLimit + 1) + "\r", "\n"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// poll() refuses more descriptors than the process may open: a wait that
// fails so is told as the failure it is, not as a daemon that was slow.
TEST(SsipWaitTest, AFailedWaitIsToldWithItsReason) {
    SsipStandIn daemon(SsipStandIn::Plays::Late);
    const DaemonAt at(daemon.address());
    const int wake = eventfd(0, EFD_CLOEXEC);
    std::optional<SsipConnection> connection;
    connection.emplace("test", 3000, wake);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit one = before;
    one.rlim_cur = 1;  // the socket and the wake: two
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &one), 0);
    std::string reason;
    try {
        connection->cancel();
    } catch (const SsipError& error) {
        // The sanitizers' own checks need descriptors: the limit goes back
        // before the error is looked at.
        setrlimit(RLIMIT_NOFILE, &before);
        reason = error.what();
    }
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_NE(reason.find(std::strerror(EINVAL)), std::string::npos) << reason;
    EXPECT_EQ(reason.find("no answer"), std::string::npos) << reason;
    connection.reset();
    close(wake);
}

}  // namespace
