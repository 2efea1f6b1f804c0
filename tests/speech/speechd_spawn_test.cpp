// Starting speech-dispatcher when none answers at the user's default socket,
// in a private home and runtime folder: the user's own daemon is never
// looked at. A wrapper first on PATH counts every start of the launcher and
// plays the launcher's part as players meet it: slow on a busy desktop,
// refusing, failing, hanging, talking without end. The runtime folder is the
// process's, since the process reads it only once.
#include <gtest/gtest.h>
#include <signal.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/real/speechd_screen_reader.h"
#include "tests/speech/daemon_at.h"
#include "tests/speech/file_openings.h"
#include "tests/speech/private_speechd.h"
#include "tests/speech/reader_news.h"
#include "tests/speech/waiting.h"
#include "tests/support/child_process.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace testsupport;
using platform::ReaderState;
using platform::SpeechDispatcherReader;
using platform::SpeechdTimes;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What arrives is checked, not how fast: a loaded machine takes seconds.
constexpr int kArrivalMs = 30000;
// The real start time-out; the pause between starts is short so a test can
// see the second start.
constexpr SpeechdTimes kTimes{
    .callMs = 1000, .startMs = 20000, .retryMs = 300, .startPauseMs = 2000, .steadyMs = 500};

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// With this file's times unless told otherwise.
struct Reader : FollowedReader {
    explicit Reader(const std::string& name, SpeechdTimes times = kTimes)
        : FollowedReader(name, times) {}
};

class DaemonStartTest : public ::testing::Test {
  protected:
    // One for the whole process, every suite here included: the process
    // reads it only once. Removed when the process ends.
    static const TempDir& runtime() {
        static const TempDir folder;
        return folder;
    }
    static void SetUpTestSuite() {
        fs::permissions(runtime().path(), fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime().path().c_str(), 1);
    }

    void SetUp() override {
        const std::string config = home_.file(".config/speech-dispatcher");
        fs::create_directories(home_.file(".config"));
        fs::copy("/etc/speech-dispatcher", config, fs::copy_options::recursive);
        fs::create_directory(home_.file("log"));
        // Into ALSA's null device, with every command logged where the test
        // reads it.
        writeFile(home_.file("null.conf"), "pcm.!default { type null }\n");
        writeFile(config + "/speechd.conf",
                  readFile(config + "/speechd.conf") + "\nAudioOutputMethod \"alsa\"\n" +
                      "LogLevel 5\nLogDir \"" + home_.file("log") + "\"\n");
        fs::create_directory(home_.file("bin"));
        launcherDoes("exec /usr/bin/speech-dispatcher \"$@\"");
        // The address every client takes must now lie in the private folder.
        ASSERT_EQ(defaultSocket().rfind(runtime().path() + "/", 0), 0u) << defaultSocket();
    }

    // Ends what this test started: the daemon, found by the pid file in the
    // private runtime folder, and a launcher left hanging. Clears what they
    // left there.
    void TearDown() override {
        const std::string folder = runtime().file("speech-dispatcher");
        const std::string pidFile = folder + "/pid/speech-dispatcher.pid";
        // Read only when it is a file: a test may leave a FIFO there.
        if (fs::is_regular_file(pidFile)) {
            const pid_t pid = std::atoi(readFile(pidFile).c_str());
            const std::string command = readFile("/proc/" + std::to_string(pid) + "/cmdline");
            if (pid > 1 && command.find(folder) != std::string::npos) end(pid);
        }
        const pid_t launcher = launcherPid();
        if (launcher > 1 &&
            readFile("/proc/" + std::to_string(launcher) + "/cmdline").rfind("sleep", 0) == 0)
            kill(launcher, SIGKILL);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Gone also once only its zombie is left: nobody may collect a daemon
    // whose parent is gone.
    static bool gone(pid_t pid) {
        return kill(pid, 0) != 0 || readFile("/proc/" + std::to_string(pid) + "/cmdline").empty();
    }
    // Asks the process to end, and ends it when it will not: a daemon still
    // coming up may not hear SIGTERM yet.
    static void end(pid_t pid) {
        kill(pid, SIGTERM);
        if (within(5000, [pid] { return gone(pid); })) return;
        kill(pid, SIGKILL);
        within(5000, [pid] { return gone(pid); });
    }

    // The launcher first on PATH: counts its start, then runs `script`.
    void launcherDoes(const std::string& script) {
        writeFile(home_.file("bin/speech-dispatcher"),
                  "#!/bin/sh\necho started >> '" + home_.file("launches") + "'\necho $$ > '" +
                      home_.file("launcher.pid") + "'\n" + script + "\n");
        fs::permissions(home_.file("bin/speech-dispatcher"), fs::perms::owner_all);
    }

    static std::string defaultSocket() {
        char* error = nullptr;
        SPDConnectionAddress* address = spd_get_default_address(&error);
        std::free(error);
        if (!address) return "";
        const std::string path = address->unix_socket_name ? address->unix_socket_name : "";
        SPDConnectionAddress__free(address);
        return path;
    }

    int launches() const { return lineCount(readFile(home_.file("launches"))); }
    pid_t launcherPid() const { return std::atoi(readFile(home_.file("launcher.pid")).c_str()); }
    // Daemons running on this test's runtime folder.
    static int daemons() {
        int count = 0;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string command = readFile(entry.path().string() + "/cmdline");
            if (command.rfind("/usr/bin/speech-dispatcher", 0) == 0 &&
                command.find(runtime().path()) != std::string::npos)
                ++count;
        }
        return count;
    }
    std::string daemonLog() const { return readFile(home_.file("log/speech-dispatcher.log")); }
    bool logged(const std::string& text) const {
        return within(kArrivalMs, [&] { return daemonLog().find(text) != std::string::npos; });
    }
    void disableAutoSpawn() {
        const std::string conf = home_.file(".config/speech-dispatcher/speechd.conf");
        writeFile(conf, readFile(conf) + "DisableAutoSpawn\n");
    }
    // The daemon this test's reader started, ended as a crash would end it.
    void killDaemon() {
        const std::string pidFile = runtime().file("speech-dispatcher/pid/speech-dispatcher.pid");
        const pid_t pid = std::atoi(readFile(pidFile).c_str());
        ASSERT_GT(pid, 1);
        kill(pid, SIGKILL);
        ASSERT_TRUE(within(5000, [pid] { return gone(pid); }));
    }

    TempDir home_;
    // The user's environment while the test runs: the private home, and no
    // address named.
    const DaemonAt noAddress_{std::nullopt};
    const ScopedEnv homeEnv_{"HOME", home_.path()};
    const ScopedEnv config_{"XDG_CONFIG_HOME", home_.file(".config")};
    const ScopedEnv cache_{"XDG_CACHE_HOME", home_.file(".cache")};
    const ScopedEnv alsa_{"ALSA_CONFIG_PATH",
                          "/usr/share/alsa/alsa.conf:" + home_.file("null.conf")};
    const ScopedEnv path_{"PATH", home_.file("bin") + ":" + std::getenv("PATH")};
};

// Each text interrupts the one before, as Velloq says them, yet while the
// daemon comes up nothing is being spoken: all of them wait, in order.
TEST_F(DaemonStartTest, TextsSaidWhileADaemonStartsSlowlyAreAllSpokenInOrder) {
    launcherDoes("sleep 3\nexec /usr/bin/speech-dispatcher \"$@\"");
    ASSERT_FALSE(fs::exists(defaultSocket()));
    const auto start = Clock::now();
    Reader r("velloq");
    const std::vector<std::string> texts{"Welcome to Velloq.  Main menu.", "How to play",
                                         "Play the game"};
    for (const std::string& text : texts) r.reader.say("caption", text, true);
    EXPECT_FALSE(r.reader.ready());
    EXPECT_EQ(r.reader.state(), ReaderState::Trying);
    ASSERT_TRUE(logged("|" + texts.back() + "|"));
    std::printf("start to the texts with a 3 s slower start: %lld ms\n", msSince(start));
    std::size_t at = 0;
    for (const std::string& text : texts) {
        at = daemonLog().find("Queueing message |" + text + "|", at);
        EXPECT_NE(at, std::string::npos) << text;
    }
    EXPECT_EQ(daemonLog().find("CANCEL SELF"), std::string::npos);
    // Once it answers, a text interrupts the ones before.
    r.reader.say("caption", "Options", true);
    EXPECT_TRUE(logged("|Options|"));
    EXPECT_TRUE(logged("DATA:|CANCEL SELF"));
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    EXPECT_EQ(r.news.all(), (std::vector<ReaderNews::News>{{ReaderState::Ready, ""}}));
    EXPECT_EQ(launches(), 1);

    // A daemon that answers is used, never started again.
    Reader second("thezorvel");
    second.reader.say("nvda", "Shelf 1", false);
    EXPECT_TRUE(logged("|Shelf 1|"));
    EXPECT_EQ(launches(), 1);
}

TEST_F(DaemonStartTest, ADaemonThatWasKilledIsStartedAgainOnTheNextText) {
    SpeechdTimes times = kTimes;
    times.startPauseMs = 5000;
    Reader r("thezorvel", times);
    r.reader.say("jaws", "Shelf 1", false);
    ASSERT_TRUE(logged("|Shelf 1|"));
    killDaemon();
    // Within the pause between starts it is not started again...
    r.reader.say("jaws", "Too soon", false);
    ASSERT_TRUE(r.news.waitFor(2, kArrivalMs));
    EXPECT_EQ(r.news.all()[1].first, ReaderState::Unavailable);
    EXPECT_EQ(launches(), 1);
    // ...after it, the next text starts it and is heard.
    std::this_thread::sleep_for(std::chrono::milliseconds(times.startPauseMs + 100));
    r.reader.say("jaws", "Shelf 2", false);
    EXPECT_TRUE(logged("|Shelf 2|"));
    EXPECT_EQ(launches(), 2);
    // Back once it has taken texts for a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(times.steadyMs));
    r.reader.say("jaws", "Shelf 3", false);
    EXPECT_TRUE(logged("|Shelf 3|"));
    ASSERT_TRUE(r.news.waitFor(3, kArrivalMs));
    EXPECT_EQ(r.news.all()[2].first, ReaderState::Ready);
}

// Each way a start can fail is told, with its reason, and never repeated
// within the pause between starts however many texts come. A launcher that
// ends refusing is told at once, one that does not end at the start time.
struct Refusal {
    const char* name;
    const char* launcher;  // "" for the real one
    bool disabled;         // DisableAutoSpawn in the user's speechd.conf
    const char* reason;
    int startMs;  // the start time given
    bool ends;    // the launcher ends by itself
    friend void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
};

class RefusedStartTest : public DaemonStartTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedStartTest, IsToldOnceWithItsReason) {
    const Refusal& refusal = GetParam();
    if (*refusal.launcher) launcherDoes(refusal.launcher);
    if (refusal.disabled) disableAutoSpawn();
    SpeechdTimes times = kTimes;
    times.startMs = refusal.startMs;
    const auto start = Clock::now();
    Reader r("velloq", times);
    r.reader.say("caption", "Welcome", true);
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    const long long toldMs = msSince(start);
    if (refusal.ends) {
        EXPECT_LT(toldMs, refusal.startMs / 2);
    } else {
        EXPECT_GE(toldMs, refusal.startMs);
        EXPECT_LT(toldMs, refusal.startMs + 3000);
    }
    EXPECT_EQ(r.news.all()[0].first, ReaderState::Unavailable);
    EXPECT_NE(r.news.lastReason().find(refusal.reason), std::string::npos) << r.news.lastReason();
    EXPECT_FALSE(r.reader.ready());
    EXPECT_FALSE(fs::exists(defaultSocket()));
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(times.retryMs + 50));
        r.reader.say("caption", "Again", true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(launches(), 1);
    EXPECT_EQ(r.news.all().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RefusedStartTest,
    ::testing::Values(Refusal{"DisableAutoSpawn", "", true, "disabled in configuration", 20000,
                              true},
                      Refusal{"Failing", "echo 'cannot open audio' >&2\nexit 1", false,
                              "cannot open audio", 20000, true},
                      Refusal{"Hanging", "exec sleep 60", false,
                              "did not start within the time-out", 2000, false},
                      // Pages of output, of which only the last words are kept.
                      Refusal{"Talkative",
                              "head -c 67108864 /dev/zero | tr '\\0' 'x' >&2\necho >&2\n"
                              "echo 'the last words' >&2\nexit 1",
                              false, "not started: the last words", 20000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A daemon coming up holds the pid file's lock before it listens: while a
// process holds it, the launcher is refused ("already running"), and the
// daemon is waited for. The lock is held here by a process of the test's own.
// The reader's start time-out is far off, so that only the lock decides, and
// a daemon slow to come up on a loaded machine is still waited for.
class LockedPidFileTest : public DaemonStartTest {
  protected:
    static constexpr SpeechdTimes kLockedTimes{.callMs = kTimes.callMs,
                                               .startMs = 4 * kArrivalMs,
                                               .retryMs = kTimes.retryMs,
                                               .startPauseMs = kTimes.startPauseMs,
                                               .steadyMs = kTimes.steadyMs};

    void SetUp() override {
        DaemonStartTest::SetUp();
        const std::string pidFile = runtime().file("speech-dispatcher/pid/speech-dispatcher.pid");
        holder_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/bin/python3", "-c",
                                     "import fcntl, os, sys, time\n"
                                     "os.makedirs(os.path.dirname(sys.argv[1]), exist_ok=True)\n"
                                     "f = open(sys.argv[1], 'a')\n"
                                     "fcntl.lockf(f, fcntl.LOCK_EX, 3, 1)\n"
                                     "print('held', flush=True)\n"
                                     "time.sleep(600)\n",
                                     pidFile});
        ASSERT_EQ(holder_->readLine(kArrivalMs), "held");
        ASSERT_GE(lookedAt_.watch(pidFile), 0);
    }
    void TearDown() override {
        holder_.reset();
        DaemonStartTest::TearDown();
    }

    // Says a text, and sees the reader look at the lock once the launcher
    // it started is collected, refused: it waits for the daemon still.
    void sayWhileALockedStartIsRefused(Reader& r) {
        r.reader.say("caption", "Welcome", true);
        // Collected (not a zombie any more): the reader has its refusal.
        ASSERT_TRUE(within(kArrivalMs, [this] {
            const pid_t launcher = launcherPid();
            return launcher > 1 && kill(launcher, 0) != 0 && errno == ESRCH;
        }));
        lookedAt_.forget();  // the launcher's own look among them
        ASSERT_TRUE(lookedAt_.openedWithin(kArrivalMs)) << r.news.lastReason();
        EXPECT_EQ(r.news.all().size(), 0u) << r.news.lastReason();
        EXPECT_EQ(r.reader.state(), ReaderState::Trying);
    }

    std::unique_ptr<ChildProcess> holder_;
    FileOpenings lookedAt_;
};

TEST_F(LockedPidFileTest, TheDaemonIsWaitedForPastTheRefusal) {
    Reader r("velloq", kLockedTimes);
    sayWhileALockedStartIsRefused(r);
    // Listening at the default socket, with a pid file of its own.
    PrivateSpeechd daemon(defaultSocket());
    EXPECT_TRUE(daemon.logged("|Welcome|", kArrivalMs));
    EXPECT_EQ(r.news.all(), (std::vector<ReaderNews::News>{{ReaderState::Ready, ""}}));
    EXPECT_EQ(launches(), 1);
}

// Told long before the start time-out: the lock's release decides.
TEST_F(LockedPidFileTest, TheRefusalIsFinalOnceTheLockIsLetGo) {
    Reader r("velloq", kLockedTimes);
    sayWhileALockedStartIsRefused(r);
    holder_->stop();
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    EXPECT_EQ(r.news.all()[0].first, ReaderState::Unavailable);
    EXPECT_NE(r.news.lastReason().find("already running"), std::string::npos)
        << r.news.lastReason();
}

// At login a screen reader and the program ask for the daemon together: the
// program's own start is refused ("already running") before the other's
// daemon listens, and the program waits for that one rather than giving up.
TEST_F(DaemonStartTest, ADaemonAnotherClientIsStartingIsWaitedFor) {
    const std::string pidFile = runtime().file("speech-dispatcher/pid/speech-dispatcher.pid");
    launcherDoes("while [ ! -s '" + pidFile + "' ]; do sleep 0.01; done\n" +
                 "exec /usr/bin/speech-dispatcher \"$@\"");
    const auto start = Clock::now();
    ChildProcess otherClient({"/usr/bin/speech-dispatcher", "--spawn", "--communication-method",
                              "unix_socket", "--socket-path", defaultSocket()});
    Reader r("velloq");
    r.reader.say("caption", "Welcome to Velloq.  Main menu.", true);
    ASSERT_TRUE(logged("Queueing message |Welcome to Velloq.  Main menu.|"));
    std::printf(
        "start to greeting with another client starting the daemon: %lld ms\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
    EXPECT_EQ(r.news.all(), (std::vector<ReaderNews::News>{{ReaderState::Ready, ""}}));
    EXPECT_LE(launches(), 1);
    EXPECT_EQ(daemons(), 1);
}

// An empty SPEECHD_ADDRESS names nothing: the default socket, started on
// demand, as the daemon's own clients do.
TEST_F(DaemonStartTest, AnEmptyAddressIsTheDefaultOne) {
    const DaemonAt at("");
    Reader r("velloq");
    r.reader.say("caption", "Welcome", true);
    EXPECT_TRUE(logged("|Welcome|")) << r.news.lastReason();
    EXPECT_EQ(launches(), 1);
}

TEST_F(DaemonStartTest, AnAddressSomeoneNamedIsNeverStartedOn) {
    const DaemonAt at("unix_socket:" + home_.file("named.sock"));
    Reader r("velloq");
    r.reader.say("caption", "Welcome", true);
    ASSERT_TRUE(r.news.waitFor(1, kArrivalMs));
    EXPECT_EQ(r.news.all()[0].first, ReaderState::Unavailable);
    EXPECT_EQ(launches(), 0);
    EXPECT_FALSE(fs::exists(home_.file("named.sock")));
}

// Something other than the daemon's own file where its pid file lies, and a
// launcher refused ("already running"): nothing there holds the lock, so the
// refusal is final at once, and the reader never waits on what it opens. A
// FIFO would otherwise hold it in open() for good, with no loss told and no
// quitting.
struct OddPidFile {
    const char* name;
    void (*make)(const std::string& path);
    friend void PrintTo(const OddPidFile& odd, std::ostream* out) { *out << odd.name; }
};

class OddPidFileTest : public DaemonStartTest, public ::testing::WithParamInterface<OddPidFile> {};

TEST_P(OddPidFileTest, HoldsNoLockAndNeverHoldsTheReader) {
    // A reader stuck for good would otherwise hang the run.
    const test_support::HangGuard guard(kArrivalMs / 1000 + 30);
    launcherDoes("echo 'speechd: Speech Dispatcher already running.' >&2\nexit 1");
    const std::string pidFile = runtime().file("speech-dispatcher/pid/speech-dispatcher.pid");
    fs::create_directories(fs::path(pidFile).parent_path());
    GetParam().make(pidFile);
    const auto start = Clock::now();
    auto r = std::make_unique<Reader>("velloq");
    r->reader.say("caption", "Welcome", true);
    ASSERT_TRUE(r->news.waitFor(1, kArrivalMs));
    EXPECT_LT(msSince(start), kTimes.startMs / 4);
    EXPECT_EQ(r->news.all()[0].first, ReaderState::Unavailable);
    EXPECT_NE(r->news.lastReason().find("already running"), std::string::npos)
        << r->news.lastReason();
    const auto quitting = Clock::now();
    r.reset();
    EXPECT_LT(msSince(quitting), 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddPidFileTest,
    ::testing::Values(
        OddPidFile{"AFifo",
                   [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        OddPidFile{"AFolder", [](const std::string& path) { fs::create_directory(path); }},
        OddPidFile{"ALinkToAFifo",
                   [](const std::string& path) {
                       ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0600), 0);
                       fs::create_symlink(path + ".fifo", path);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
