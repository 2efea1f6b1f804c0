// The speech-dispatcher route against a private daemon: text arrives as plain
// text, interrupting cancels only this client's messages, and a missing or
// stuck daemon reads as "not ready" without holding the caller up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/real/speechd_screen_reader.h"
#include "tests/speech/private_speechd.h"

namespace {

using namespace testsupport;
using platform::SpeechDispatcherReader;
using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 300;

long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void useDaemonAt(const std::string& address) {
    setenv("SPEECHD_ADDRESS", address.c_str(), 1);
}

class ScreenReaderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { daemon = new PrivateSpeechd; }
    static void TearDownTestSuite() {
        delete daemon;
        daemon = nullptr;
    }
    void SetUp() override { useDaemonAt(daemon->address()); }

    static PrivateSpeechd* daemon;
};

PrivateSpeechd* ScreenReaderTest::daemon = nullptr;

TEST_F(ScreenReaderTest, TextReachesTheDaemonAsPlainText) {
    SpeechDispatcherReader reader("velloq", kTimeoutMs);
    EXPECT_TRUE(reader.ready());
    EXPECT_EQ(reader.lastError(), "");
    reader.say("caption", "Guard at C-7.\r\nDoor\x07 open.", false);
    reader.say("jaws", ".dotted <b>not markup</b>", false);
    EXPECT_TRUE(daemon->logged("Queueing message |Guard at C-7.  Door open.|"));
    EXPECT_TRUE(daemon->logged("|.dotted <b>not markup</b>|"));
    EXPECT_TRUE(daemon->logged("CLIENT_NAME"));
}

TEST_F(ScreenReaderTest, InterruptCancelsOnlyThisClientsMessages) {
    SpeechDispatcherReader reader("thezorvel", kTimeoutMs);
    reader.say("nvda", "First shelf", false);
    reader.say("nvda", "Second shelf", true);
    EXPECT_TRUE(daemon->logged("|Second shelf|"));
    EXPECT_TRUE(daemon->logged("DATA:|CANCEL SELF"));
    EXPECT_FALSE(daemon->logged("CANCEL ALL", 0));
}

TEST(MissingScreenReaderTest, NoDaemonIsNotReady) {
    TempDir nowhere;
    useDaemonAt("unix_socket:" + nowhere.file("speechd.sock"));
    SpeechDispatcherReader reader("velloq", kTimeoutMs);
    const auto start = Clock::now();
    EXPECT_FALSE(reader.ready());
    EXPECT_LT(msSince(start), kTimeoutMs);
    EXPECT_NE(reader.lastError().find(nowhere.file("speechd.sock")), std::string::npos)
        << reader.lastError();
    EXPECT_NE(reader.lastError().find("No such file"), std::string::npos) << reader.lastError();
    reader.say("nvda", "nobody hears this", true);
    EXPECT_FALSE(reader.ready());
}

TEST(MissingScreenReaderTest, DaemonThatNeverAnswersIsNotReadyAfterTheTimeOut) {
    SilentUnixServer silent;
    useDaemonAt(silent.address());
    const auto start = Clock::now();
    {
        SpeechDispatcherReader reader("velloq", kTimeoutMs);
        EXPECT_FALSE(reader.ready());
        EXPECT_GE(msSince(start), kTimeoutMs - 20);
        EXPECT_LT(msSince(start), kTimeoutMs + 300);
        EXPECT_NE(reader.lastError().find("no answer within 300 ms"), std::string::npos)
            << reader.lastError();
    }
    EXPECT_LT(msSince(start), 2 * kTimeoutMs + 300);
}

TEST(StuckScreenReaderTest, DaemonThatStopsAnsweringNeverHoldsTheCallerUp) {
    StallingSpeechd daemon;
    useDaemonAt(daemon.address());
    auto reader = std::make_unique<SpeechDispatcherReader>("velloq", kTimeoutMs);
    ASSERT_TRUE(reader->ready());
    auto start = Clock::now();
    for (int i = 0; i < 100; ++i) reader->say("caption", "Tick " + std::to_string(i), i % 2 == 0);
    EXPECT_LT(msSince(start), 50);
    const auto until = Clock::now() + std::chrono::milliseconds(3 * kTimeoutMs);
    while (reader->lastError().empty() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(reader->lastError().find("no answer"), std::string::npos) << reader->lastError();
    EXPECT_FALSE(reader->ready());
    start = Clock::now();
    reader.reset();
    EXPECT_LT(msSince(start), kTimeoutMs + 200);
}

}  // namespace
