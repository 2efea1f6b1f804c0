// The speech-dispatcher route against a private daemon at a named address:
// text arrives as plain text, interrupting cancels only this client's
// messages, a daemon that goes away is reached again, and a missing or stuck
// one is told to the program once, without holding the caller up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/real/speechd_screen_reader.h"
#include "platform/real/ssip_connection.h"
#include "tests/speech/daemon_at.h"
#include "tests/speech/private_speechd.h"
#include "tests/speech/reader_news.h"
#include "tests/speech/ssip_stand_in.h"
#include "tests/speech/waiting.h"

namespace {

using namespace testsupport;
using platform::ReaderState;
using platform::SpeechDispatcherReader;
using platform::SpeechdTimes;
using Clock = std::chrono::steady_clock;

// Generous waits: what is checked is what arrives, not how fast.
constexpr int kArrivalMs = 20000;
const SpeechdTimes kTimes{
    .callMs = 300, .startMs = 5000, .retryMs = 300, .startPauseMs = 1000, .steadyMs = 600};

// With this file's times unless told otherwise.
struct Reader : FollowedReader {
    explicit Reader(const std::string& name, SpeechdTimes times = kTimes)
        : FollowedReader(name, times) {}
};

class ScreenReaderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { daemon = new PrivateSpeechd; }
    static void TearDownTestSuite() {
        delete daemon;
        daemon = nullptr;
    }

    static PrivateSpeechd* daemon;
    const DaemonAt at{daemon->address()};
};

PrivateSpeechd* ScreenReaderTest::daemon = nullptr;

TEST_F(ScreenReaderTest, TextReachesTheDaemonAsPlainText) {
    Reader r("velloq");
    r.reader.say("caption", "Guard at C-7.\r\nDoor\x07 open.", false);
    r.reader.say("jaws", ".dotted <b>not markup</b>", false);
    EXPECT_TRUE(daemon->logged("Queueing message |Guard at C-7.  Door open.|", kArrivalMs));
    EXPECT_TRUE(daemon->logged("|.dotted <b>not markup</b>|"));
    EXPECT_TRUE(daemon->logged("CLIENT_NAME"));
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    EXPECT_EQ(r.news.all(), (std::vector<ReaderNews::News>{{ReaderState::Ready, ""}}));
    EXPECT_TRUE(r.reader.ready());
    EXPECT_EQ(r.reader.lastError(), "");
}

TEST_F(ScreenReaderTest, InterruptCancelsOnlyThisClientsMessages) {
    Reader r("thezorvel");
    r.reader.say("nvda", "First shelf", false);
    ASSERT_TRUE(daemon->logged("|First shelf|", kArrivalMs));
    r.reader.say("nvda", "Second shelf", true);
    EXPECT_TRUE(daemon->logged("|Second shelf|", kArrivalMs));
    EXPECT_TRUE(daemon->logged("DATA:|CANCEL SELF"));
    EXPECT_FALSE(daemon->logged("CANCEL ALL", 0));
}

// A daemon of the test's own that has heard a first text from the reader.
class GoneScreenReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        daemon = std::make_unique<PrivateSpeechd>(socket);
        r.reader.say("caption", "Before", true);
        ASSERT_TRUE(daemon->logged("|Before|", kArrivalMs));
    }

    TempDir folder;
    const std::string socket = folder.file("speechd.sock");
    const DaemonAt at{"unix_socket:" + socket};
    std::unique_ptr<PrivateSpeechd> daemon;
    Reader r{"velloq"};
};

TEST_F(GoneScreenReaderTest, ADaemonRestartedAtItsAddressIsReachedOnTheNextText) {
    daemon->kill();
    PrivateSpeechd second(socket);
    r.reader.say("caption", "After the restart", true);
    EXPECT_TRUE(second.logged("|After the restart|", kArrivalMs));
    // Never told as lost: it was had again at once.
    for (const auto& [state, reason] : r.news.all()) EXPECT_EQ(state, ReaderState::Ready) << reason;
}

TEST_F(GoneScreenReaderTest, ADaemonGoneForGoodIsToldOnceAndLookedForAgain) {
    daemon->kill();
    r.reader.say("jaws", "Shelf 2", false);
    ASSERT_TRUE(r.news.waitFor(2, kArrivalMs));
    EXPECT_EQ(r.news.all()[1].first, ReaderState::Unavailable);
    // The text that found the loss is told with it, for the program to say.
    EXPECT_EQ(r.news.unsaid()[1], std::vector<std::string>{"Shelf 2"});
    EXPECT_NE(r.news.lastReason().find(socket), std::string::npos) << r.news.lastReason();
    EXPECT_FALSE(r.reader.ready());
    // Each later look that fails is not news again.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTimes.retryMs + 100));
        r.reader.say("jaws", "Shelf 3", false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kTimes.callMs));
    EXPECT_EQ(r.news.all().size(), 2u);

    // A daemon back at the address is found by a later look: a program may
    // choose the reader again, yet it is back only once it has taken texts
    // steadily.
    PrivateSpeechd back(socket);
    std::this_thread::sleep_for(std::chrono::milliseconds(kTimes.retryMs + 100));
    EXPECT_TRUE(within(kArrivalMs, [&] { return r.reader.state() == ReaderState::Trying; }));
    EXPECT_EQ(r.news.all().size(), 2u);
    r.reader.say("jaws", "Shelf 4", false);
    EXPECT_TRUE(back.logged("|Shelf 4|", kArrivalMs));
    EXPECT_EQ(r.reader.state(), ReaderState::Trying);
    std::this_thread::sleep_for(std::chrono::milliseconds(kTimes.steadyMs));
    r.reader.say("jaws", "Shelf 5", false);
    EXPECT_TRUE(back.logged("|Shelf 5|", kArrivalMs));
    ASSERT_TRUE(r.news.waitFor(3, kArrivalMs));
    EXPECT_EQ(r.news.all()[2].first, ReaderState::Ready);
}

// Whether a daemon answers at the address the test named.
bool answers() {
    try {
        platform::SsipConnection probe("probe", kTimes.callMs);
        return true;
    } catch (const platform::SsipError&) {
        return false;
    }
}

// The program's choice of the reader after its loss looks for it again at
// once, not after the pause between looks: a daemon brought back is had on
// that choice, and one still gone is told again, so a choice is never
// refused in silence.
TEST(ChosenScreenReaderTest, AChoiceLooksAgainAtOnceAndAFailureIsToldAgain) {
    TempDir folder;
    const std::string socket = folder.file("speechd.sock");
    const DaemonAt at{"unix_socket:" + socket};
    auto daemon = std::make_unique<PrivateSpeechd>(socket);
    SpeechdTimes times = kTimes;
    times.retryMs = 600000;  // no look of its own within the test
    Reader r("thezorvel", times);
    r.reader.say("jaws", "Shelf 1", false);
    ASSERT_TRUE(daemon->logged("|Shelf 1|", kArrivalMs));
    daemon->kill();
    r.reader.say("jaws", "Shelf 2", false);
    ASSERT_TRUE(r.news.waitFor(2, kArrivalMs));
    r.reader.lookAgainNow();
    ASSERT_TRUE(r.news.waitFor(3, kArrivalMs));
    EXPECT_EQ(r.news.all()[2].first, ReaderState::Unavailable);
    EXPECT_NE(r.news.lastReason().find(socket), std::string::npos) << r.news.lastReason();

    PrivateSpeechd back(socket);
    ASSERT_TRUE(within(kArrivalMs, [] { return answers(); }));
    r.reader.say("jaws", "Dropped", false);  // resting from the loss
    r.reader.lookAgainNow();
    EXPECT_EQ(r.reader.state(), ReaderState::Trying);
    r.reader.say("jaws", "Shelf 3", false);
    EXPECT_TRUE(back.logged("|Shelf 3|", kArrivalMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(kTimes.callMs));
    EXPECT_EQ(r.news.all().size(), 3u) << "back only once it takes texts steadily";
    EXPECT_FALSE(back.logged("|Dropped|", 0));
}

TEST(MissingScreenReaderTest, NoDaemonAtANamedAddressIsToldWithItsReason) {
    TempDir nowhere;
    const DaemonAt at("unix_socket:" + nowhere.file("speechd.sock"));
    Reader r("velloq");
    EXPECT_NE(r.reader.state(), ReaderState::Ready);
    r.reader.say("nvda", "nobody hears this", true);
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    EXPECT_EQ(r.news.all()[0].first, ReaderState::Unavailable);
    EXPECT_EQ(r.reader.state(), ReaderState::Unavailable);
    EXPECT_NE(r.news.lastReason().find(nowhere.file("speechd.sock")), std::string::npos);
    EXPECT_NE(r.news.lastReason().find("No such file"), std::string::npos) << r.news.lastReason();
    EXPECT_FALSE(r.reader.ready());
}

// A FIFO or a folder where the socket should be is opened by nobody: the
// reader is told missing at once, never held.
TEST(MissingScreenReaderTest, SomethingElseAtTheSocketsPlaceIsToldAtOnce) {
    TempDir folder;
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.file("folder").c_str(), 0700), 0);
    for (const char* name : {"fifo", "folder"}) {
        const DaemonAt at("unix_socket:" + folder.file(name));
        const auto start = Clock::now();
        Reader r("velloq");
        r.reader.say("nvda", "nobody hears this", true);
        ASSERT_TRUE(r.news.waitFor(1, kArrivalMs)) << name;
        EXPECT_LT(msSince(start), kTimes.callMs) << name;
        EXPECT_EQ(r.news.all()[0].first, ReaderState::Unavailable) << name;
    }
}

TEST(MissingScreenReaderTest, DaemonThatNeverAnswersIsToldAfterTheTimeOut) {
    SilentUnixServer silent;
    const DaemonAt at(silent.address());
    Reader r("velloq");
    r.reader.ready();
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    EXPECT_EQ(r.news.all()[0].first, ReaderState::Unavailable);
    EXPECT_NE(r.news.lastReason().find("no answer within 300 ms"), std::string::npos)
        << r.news.lastReason();
}

// A say() that waited for the daemon would take a call's time-out each:
// 100 texts would take 30 s.
TEST(StuckScreenReaderTest, DaemonThatStopsAnsweringNeverHoldsTheCallerUp) {
    StallingSpeechd daemon;
    const DaemonAt at(daemon.address());
    ReaderNews news;
    auto reader =
        std::make_unique<SpeechDispatcherReader>("velloq", ReaderNews::runAtOnce(), kTimes);
    news.follow(*reader);
    auto start = Clock::now();
    for (int i = 0; i < 100; ++i) reader->say("caption", "Tick " + std::to_string(i), i % 2 == 0);
    EXPECT_LT(msSince(start), 3000);
    ASSERT_TRUE(news.waitFor(2, kArrivalMs));
    EXPECT_EQ(news.all()[1].first, ReaderState::Unavailable);
    EXPECT_NE(news.lastReason().find("no answer"), std::string::npos) << news.lastReason();
    EXPECT_FALSE(reader->ready());
    start = Clock::now();
    reader.reset();
    EXPECT_LT(msSince(start), 3000);
}

// A daemon that answers each message late: a text it was handed is never
// sent again, neither when the answer comes after the time-out nor when the
// program quits while it waits.
TEST(LateScreenReaderTest, ATextIsNeverSentTwice) {
    SsipStandIn late(SsipStandIn::Plays::Late, 700);
    const DaemonAt at(late.address());
    {
        SpeechdTimes times = kTimes;
        times.callMs = 1000;
        Reader r("thezorvel", times);
        r.reader.say("jaws", "Sapi rate changed to 3.", false);
        ASSERT_TRUE(late.arrived("Sapi rate changed to 3.", kArrivalMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(late.arrivals("Sapi rate changed to 3."), 1);

    // Past the time-out (300 ms): reached again for the next text, and the
    // first is not repeated.
    Reader r("velloq");
    r.reader.say("caption", "Welcome to Velloq.", true);
    ASSERT_TRUE(late.arrived("Welcome to Velloq.", kArrivalMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    r.reader.say("caption", "Main menu.", true);
    ASSERT_TRUE(late.arrived("Main menu.", kArrivalMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(late.arrivals("Welcome to Velloq."), 1);
    EXPECT_EQ(late.arrivals("Main menu."), 1);
}

std::vector<ReaderState> statesTold(const ReaderNews& news) {
    std::vector<ReaderState> states;
    for (const auto& told : news.all()) states.push_back(told.first);
    return states;
}

// A daemon that greets but refuses every text: lost once, however many texts
// fail after, and back once it has taken texts for a while, not on each
// greeting between nor at the first text it takes.
TEST(RefusingScreenReaderTest, IsToldLostOnceAndBackOnceItTakesTextsSteadily) {
    SsipStandIn refusing(SsipStandIn::Plays::Refusing);
    const DaemonAt at(refusing.address());
    Reader r("velloq");
    for (int i = 0; i < 4; ++i) {
        r.reader.say("caption", "Refused " + std::to_string(i), true);
        std::this_thread::sleep_for(std::chrono::milliseconds(kTimes.retryMs + 100));
    }
    ASSERT_TRUE(r.news.waitFor(2, kArrivalMs));
    EXPECT_NE(r.news.lastReason().find("refused"), std::string::npos) << r.news.lastReason();
    EXPECT_EQ(r.news.unsaid()[1], std::vector<std::string>{"Refused 0"});
    // An answer in step with the daemon is no reason to reconnect.
    EXPECT_EQ(refusing.connections(), 1);
    refusing.takeTexts();
    // Greeted again after the pause between looks: texts go to it.
    ASSERT_TRUE(within(kArrivalMs, [&] { return r.reader.state() == ReaderState::Trying; }));
    r.reader.say("caption", "Taken 0", true);
    ASSERT_TRUE(refusing.arrived("Taken 0", kArrivalMs));
    const auto firstTaken = Clock::now();
    EXPECT_EQ(r.reader.state(), ReaderState::Trying);
    for (int i = 1; i < 100 && !r.news.waitFor(3, 100); ++i) {
        r.reader.say("caption", "Taken " + std::to_string(i), true);
    }
    ASSERT_TRUE(r.news.waitFor(3, kArrivalMs));
    EXPECT_GE(msSince(firstTaken), kTimes.steadyMs - 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(kTimes.callMs));
    EXPECT_EQ(statesTold(r.news),
              (std::vector<ReaderState>{ReaderState::Ready, ReaderState::Unavailable,
                                        ReaderState::Ready}));
    EXPECT_TRUE(r.reader.ready());
}

// A daemon answering with success codes of its own, or taking some texts and
// refusing the others, at a key a second (here twenty times as fast, with
// the reader's times shortened alike): whatever it answers, each text is
// handed over once, and a loss is told once for as long as it keeps failing
// some texts.
struct Mix {
    const char* name;
    SsipAnswers answers;
    std::vector<ReaderState> told;
    friend void PrintTo(const Mix& mix, std::ostream* out) { *out << mix.name; }
};

class MixedAnswersTest : public ::testing::TestWithParam<Mix> {};

TEST_P(MixedAnswersTest, HandEachTextOverOnceAndTellALossOnce) {
    SsipStandIn daemon(GetParam().answers);
    const DaemonAt at(daemon.address());
    const SpeechdTimes times{
        .callMs = 300, .startMs = 5000, .retryMs = 150, .startPauseMs = 1000, .steadyMs = 1500};
    Reader r("velloq", times);
    constexpr int kKeys = 60;  // a minute's
    for (int i = 0; i < kKeys; ++i) {
        r.reader.say("caption", "Key " + std::to_string(i), true);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(times.callMs));
    EXPECT_EQ(statesTold(r.news), GetParam().told) << r.news.lastReason();
    int handedOver = 0;
    for (int i = 0; i < kKeys; ++i) {
        const int arrivals = daemon.arrivals("Key " + std::to_string(i));
        EXPECT_LE(arrivals, 1) << i;
        handedOver += arrivals;
    }
    // Texts still go to it after the loss, on the one connection: every
    // answer was in step with the daemon.
    EXPECT_GE(handedOver, kKeys / 4);
    EXPECT_EQ(daemon.connections(), 1);
}

const std::string kQueued = "225-1\r\n225 OK MESSAGE QUEUED";
const std::string kRefused = "301 ERR MESSAGE REFUSED";

INSTANTIATE_TEST_SUITE_P(
    Mixes, MixedAnswersTest,
    ::testing::Values(Mix{"OtherSuccessCodes",
                          SsipAnswers{"200 OK", "231 OK GO ON", {"226 OK QUEUED"}, "210 OK"},
                          {ReaderState::Ready}},
                      Mix{"TakesEveryOther",
                          SsipAnswers{.ends = {kQueued, kRefused}},
                          {ReaderState::Ready, ReaderState::Unavailable}},
                      Mix{"TakesThreeInFour",
                          SsipAnswers{.ends = {kQueued, kQueued, kQueued, kRefused}},
                          {ReaderState::Ready, ReaderState::Unavailable}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text whose answer is late is settled by that answer, given one more
// call, not by some later text that may not come for minutes: a late
// refusal is the loss then (the text told unsaid), and no answer in two
// calls is one too (the text may be spoken yet). Each is sent once.
struct LateCase {
    const char* name;
    SsipAnswers answers;
    int lateMs;
    std::vector<ReaderState> told;
    std::vector<std::string> unsaid;
    friend void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }
};

class LateAnswerTest : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateAnswerTest, SettlesItsTextWithoutAnotherText) {
    const LateCase& c = GetParam();
    SsipStandIn daemon(c.answers, c.lateMs);
    const DaemonAt at(daemon.address());
    Reader r("thezorvel");
    r.reader.say("jaws", "Shelf 1", false);
    ASSERT_TRUE(daemon.arrived("Shelf 1", kArrivalMs));
    // Due within two calls of the hand-over; five times that on a loaded
    // machine, against never while the program says nothing more.
    EXPECT_TRUE(r.news.waitFor(c.told.size(), 10 * kTimes.callMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kTimes.callMs));
    EXPECT_EQ(statesTold(r.news), c.told) << r.news.lastReason();
    if (c.told.back() == ReaderState::Unavailable) {
        EXPECT_EQ(r.news.unsaid().back(), c.unsaid);
        EXPECT_FALSE(r.reader.ready());
    } else {
        EXPECT_TRUE(r.reader.ready());
    }
    EXPECT_EQ(daemon.arrivals("Shelf 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lateness, LateAnswerTest,
    ::testing::Values(LateCase{"TakenLate", SsipAnswers{}, 450, {ReaderState::Ready}, {}},
                      LateCase{"RefusedLate",
                               SsipAnswers{.ends = {kRefused}},
                               450,
                               {ReaderState::Ready, ReaderState::Unavailable},
                               {"Shelf 1"}},
                      LateCase{"NeverAnswered",
                               SsipAnswers{},
                               60000,
                               {ReaderState::Ready, ReaderState::Unavailable},
                               {}}),
    [](const auto& info) { return std::string(info.param.name); });

// How long a reader that gives each call a minute takes to quit while it
// waits on whatever answers at `address`.
long long msToQuitWhileWaitingOn(const std::string& address) {
    const DaemonAt at(address);
    SpeechdTimes patient = kTimes;
    patient.callMs = 60000;
    auto reader = std::make_unique<SpeechDispatcherReader>("velloq", nullptr, patient);
    reader->say("caption", "Welcome", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    reader.reset();
    return msSince(start);
}

// Whatever answers at the socket, what the reader holds of it is bounded,
// what it quotes is short, and the program can quit at once.
struct Flood {
    const char* name;
    SsipStandIn::Plays plays;
    const char* reason;
    friend void PrintTo(const Flood& flood, std::ostream* out) { *out << flood.name; }
};

class HostileSocketTest : public ::testing::TestWithParam<Flood> {};

TEST_P(HostileSocketTest, IsToldBrieflyAndNeverHoldsTheProgram) {
    SsipStandIn hostile(GetParam().plays);
    const DaemonAt at(hostile.address());
    Reader r("velloq");
    r.reader.say("caption", "Welcome", true);
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    EXPECT_EQ(r.news.all()[0].first, ReaderState::Unavailable);
    EXPECT_NE(r.news.lastReason().find(GetParam().reason), std::string::npos)
        << r.news.lastReason().substr(0, 400);
    EXPECT_LT(r.news.lastReason().size(), 400u);
}

TEST_P(HostileSocketTest, QuittingCutsTheWaitShort) {
    SsipStandIn hostile(GetParam().plays);
    EXPECT_LT(msToQuitWhileWaitingOn(hostile.address()), 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Floods, HostileSocketTest,
    ::testing::Values(Flood{"EndlessBytes", SsipStandIn::Plays::EndlessBytes, "longer than 4096"},
                      Flood{"HugeLine", SsipStandIn::Plays::HugeLine, "longer than 4096"},
                      Flood{"EndlessLines", SsipStandIn::Plays::EndlessLines,
                            "no answer within 300 ms"}),
    [](const auto& info) { return std::string(info.param.name); });

// The introduction too is cut short by a program that quits.
TEST(StuckScreenReaderTest, QuittingDuringTheIntroductionDoesNotWait) {
    SilentUnixServer silent;
    EXPECT_LT(msToQuitWhileWaitingOn(silent.address()), 2000);
}

}  // namespace
