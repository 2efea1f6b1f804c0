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
#include "tests/speech/ssip_stand_in.h"
#include "tests/speech/waiting.h"

namespace {

using namespace testsupport;
using platform::SsipConnection;
using platform::SsipError;
using platform::SsipUnconfirmed;
using Clock = std::chrono::steady_clock;

void useDaemonAt(const std::string& address) {
    setenv("SPEECHD_ADDRESS", address.c_str(), 1);
}

// The reason the connection was refused, or "" when it was made.
std::string connectionRefusal(int timeoutMs) {
    try {
        SsipConnection connection("test", timeoutMs);
        return "";
    } catch (const SsipError& error) {
        return error.what();
    }
}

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
    useDaemonAt(flood.address());
    const auto start = Clock::now();
    EXPECT_NE(connectionRefusal(kCallMs).find("no answer within 300 ms"), std::string::npos);
    EXPECT_LT(msSince(start), 2 * kCallMs);
}

// Each step of a text answered just within the time-out: the text as a
// whole is one call, and fails at the time-out, not at four of them.
TEST(SsipDeadlineTest, ATextIsOneCallHoweverEachStepIsAnswered) {
    constexpr int kCallMs = 400;
    SsipStandIn slow(SsipStandIn::Plays::SlowSteps, kCallMs * 3 / 4);
    useDaemonAt(slow.address());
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
    useDaemonAt(greeter.address());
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
    useDaemonAt(daemon.address());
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
