// Starting speech-dispatcher when none answers at the user's default socket,
// in a private home and runtime folder: the user's own daemon is never
// looked at. A wrapper first on PATH counts every start of the launcher.
// The runtime folder is the suite's, since the process reads it only once.
#include <gtest/gtest.h>
#include <signal.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/real/speechd_screen_reader.h"
#include "tests/support/child_process.h"

namespace {

using namespace testsupport;
using platform::SpeechDispatcherReader;
namespace fs = std::filesystem;

// Generous: a loaded machine starts the daemon in a second or more.
constexpr int kTimeoutMs = 5000;

// Whether `condition` holds within `ms`.
template <typename Condition>
bool within(int ms, Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class DaemonStartTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        runtime_ = new TempDir;
        fs::permissions(runtime_->path(), fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime_->path().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete runtime_;
        runtime_ = nullptr;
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
        writeFile(home_.file("bin/speech-dispatcher"),
                  "#!/bin/sh\necho started >> '" + home_.file("launches") +
                      "'\nexec /usr/bin/speech-dispatcher \"$@\"\n");
        fs::permissions(home_.file("bin/speech-dispatcher"), fs::perms::owner_all);

        unsetenv("SPEECHD_ADDRESS");
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", home_.file(".config").c_str(), 1);
        setenv("XDG_CACHE_HOME", home_.file(".cache").c_str(), 1);
        setenv("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + home_.file("null.conf")).c_str(),
               1);
        setenv("PATH", (home_.file("bin") + ":" + std::getenv("PATH")).c_str(), 1);
        // The address every client takes must now lie in the private folder.
        ASSERT_EQ(defaultSocket().rfind(runtime_->path() + "/", 0), 0u) << defaultSocket();
    }

    // Ends the daemon this test had started, found by the pid file in the
    // private runtime folder, and clears what it left there.
    void TearDown() override {
        const std::string folder = runtime_->file("speech-dispatcher");
        const std::string pidFile = folder + "/pid/speech-dispatcher.pid";
        if (fs::exists(pidFile)) {
            const pid_t pid = std::atoi(readFile(pidFile).c_str());
            const std::string command = readFile("/proc/" + std::to_string(pid) + "/cmdline");
            if (pid > 1 && command.find(folder) != std::string::npos) {
                kill(pid, SIGTERM);
                within(5000, [&] { return kill(pid, 0) != 0; });
            }
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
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
    bool logged(const std::string& text) const {
        return within(kTimeoutMs, [&] {
            return readFile(home_.file("log/speech-dispatcher.log")).find(text) !=
                   std::string::npos;
        });
    }
    void disableAutoSpawn() {
        const std::string conf = home_.file(".config/speech-dispatcher/speechd.conf");
        writeFile(conf, readFile(conf) + "DisableAutoSpawn\n");
    }

    static TempDir* runtime_;
    TempDir home_;
};

TempDir* DaemonStartTest::runtime_ = nullptr;

TEST_F(DaemonStartTest, TheFirstTextReachesADaemonStartedForIt) {
    ASSERT_FALSE(fs::exists(defaultSocket()));
    SpeechDispatcherReader reader("velloq", kTimeoutMs);
    // Ready at once, while the daemon comes up: the greeting waits for it.
    EXPECT_TRUE(reader.ready());
    reader.say("caption", "Welcome to Velloq.  Main menu.", true);
    EXPECT_TRUE(logged("Queueing message |Welcome to Velloq.  Main menu.|"));
    EXPECT_EQ(reader.lastError(), "");
    EXPECT_EQ(launches(), 1);

    // A daemon that answers is used, never started again.
    SpeechDispatcherReader second("thezorvel", kTimeoutMs);
    EXPECT_TRUE(second.ready());
    second.say("nvda", "Shelf 1", false);
    EXPECT_TRUE(logged("|Shelf 1|"));
    EXPECT_EQ(launches(), 1);
}

TEST_F(DaemonStartTest, DisableAutoSpawnIsHonouredAndTheStartIsTriedOnce) {
    disableAutoSpawn();
    SpeechDispatcherReader reader("velloq", kTimeoutMs);
    reader.ready();
    ASSERT_TRUE(within(kTimeoutMs, [&] { return !reader.lastError().empty(); }));
    EXPECT_FALSE(reader.ready());
    EXPECT_NE(reader.lastError().find("disabled in configuration"), std::string::npos)
        << reader.lastError();
    EXPECT_FALSE(fs::exists(defaultSocket()));

    // After the pause the daemon is looked for again, but not started again.
    std::this_thread::sleep_for(std::chrono::milliseconds(SpeechDispatcherReader::kRetryMs + 100));
    reader.ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(reader.ready());
    EXPECT_NE(reader.lastError().find("No such file"), std::string::npos) << reader.lastError();
    EXPECT_EQ(launches(), 1);
}

TEST_F(DaemonStartTest, AnAddressSomeoneNamedIsNeverStartedOn) {
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + home_.file("named.sock")).c_str(), 1);
    SpeechDispatcherReader reader("velloq", 300);
    EXPECT_FALSE(reader.ready());
    EXPECT_EQ(launches(), 0);
    EXPECT_FALSE(fs::exists(home_.file("named.sock")));
}

}  // namespace
