// The top-10 road against real servers on 127.0.0.1: Python's web server
// publishes a folder that pyftpdlib's account writes to. A finished game's
// report fetches its list, places the score, takes the typed name and
// uploads the new list; the top-10 menu then reads the new entry back. The
// failures end within their time-outs and leave the server's list as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/real/curl_internet.h"
#include "tests/net/test_servers.h"
#include "tests/turvane/online/online_fixture.h"
#include "turvane/shell/menu_blocks.h"
#include "turvane/shell/top_ten_file.h"

namespace turvane {
namespace {

using namespace testsupport;

constexpr const char* kUser = "scores@example.org";
constexpr const char* kPassword = "pa55-w0rd";

// A clock that jumps over waits while no transfer runs (the 21 seconds
// before the name prompt pass at once) and waits in real time for a running
// transfer's worker, whose state changes arrive as posted work.
class FastForwardLoop : public platform::EventLoop {
  public:
    // Until the fixture sets this, no transfer counts as running and each wait is a jump.
    std::function<bool()> transferRunning = [] { return false; };

    // The transfer's worker calls this from its own thread, so the queue is locked and a sleeping
    // waitUntil is woken.
    void post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(work));
        wake_.notify_all();
    }

    long long nowMs() override { return now_; }

    void dispatchPending() override {
        // The queue is swapped out so that the work runs without the lock; work that posts more
        // work would otherwise block on the mutex. What it adds waits for the next dispatch.
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ready.swap(queue_);
        }
        for (auto& work : ready) work();
    }

    // A negative deadline means none. With no transfer and an empty queue, a wait from 0 to 21000
    // sets the clock to 21000 at once. With a transfer running, work that arrives after 40 ms
    // moves the clock by about 40 and ends the wait early.
    void waitUntil(long long deadlineMs) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            const auto ready = [&] { return !queue_.empty(); };
            if (!ready() && transferRunning()) {
                const auto start = std::chrono::steady_clock::now();
                if (deadlineMs < 0) {
                    wake_.wait(lock, ready);
                } else {
                    wake_.wait_for(lock, std::chrono::milliseconds(deadlineMs - now_), ready);
                }
                now_ += std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
            }
            // When nothing arrived, the clock lands exactly on the deadline, and a real wait that
            // overran it is cut back to it, so timers see the time they asked for.
            if (deadlineMs >= 0 && (!ready() || now_ > deadlineMs)) now_ = deadlineMs;
        }
        // The lock is released by the end of the block above, which dispatchPending needs because
        // it takes the same mutex.
        dispatchPending();
    }

    void quit() override {}

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    long long now_ = 0;
};

class TopTenAgainstServers : public ::testing::Test {
  protected:
    TopTenAgainstServers() {
        std::filesystem::create_directories(lists);
        // The failure tests compare the file with this same text to show that the server's list
        // was not touched.
        writeFile(listFile, online_test::tenEntryList());
        loop.transferRunning = [this] { return internet.stillExecuting(); };
    }

    // The report of a game that ends with `score`, against a web host and an
    // FTP account on `ftpPort`; returns how long it took.
    long long finishWith(double score, const std::string& webhost, int ftpPort,
                         const std::string& password = kPassword) {
        // The settings are kept in a member because the account function below reads them later,
        // while the report runs.
        settings = OnlineSettings{webhost, "127.0.0.1", kUser, password};
        TopTenServers servers = serversOf(settings);
        // The test server listens on a port chosen at run time, so the account gets its port here;
        // the rest comes from the settings.
        servers.ftpAccount = [this, ftpPort] {
            platform::FtpAccount account = ftpAccount(settings);
            account.port = ftpPort;
            return account;
        };
        rig =
            std::make_unique<online_test::ReportRig>(scheduler, internet, program.path(), servers);
        rig->dialogs.answers = {"Zo\xC3\xAB"};
        rig->state.game.score = score;
        // This is real time, not the loop's clock, so the 21 skipped seconds before the prompt do
        // not count towards the limits the tests set.
        const auto start = std::chrono::steady_clock::now();
        rig->online.howdIdo();
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }

    std::string webhost(const HttpServer& http) const {
        return "http://127.0.0.1:" + std::to_string(http.port());
    }

    // The order of the members matters: lists and listFile are built from web, and the scheduler,
    // internet and rig each use what stands above them. Destruction runs the other way, so the rig
    // goes first.
    TempDir web;
    TempDir program;
    const std::string lists = web.file("raviviroru");
    const std::string listFile = lists + "/hs1-1.txt";
    FastForwardLoop loop;
    platform::Scheduler scheduler{loop};
    platform::CurlInternet internet{scheduler, [this](auto work) { loop.post(std::move(work)); }};
    OnlineSettings settings;
    std::unique_ptr<online_test::ReportRig> rig;
};

TEST_F(TopTenAgainstServers, AFinishedGameEntersTheListAndTheMenuReadsItBack) {
    HttpServer http(web.path());
    // The web server publishes the parent folder while the FTP account starts inside the list
    // folder, so the same file has a folder in its web address but only its bare name in the
    // upload.
    FtpServer ftp(lists, kUser, kPassword);
    finishWith(550, webhost(http), ftp.port());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rig->dialogs.messages.empty()) << rig->dialogs.messages.front();

    const std::string uploaded = readFile(listFile);
    size_t lines = 0;
    // The search steps over both characters of each pair, so every line end counts once.
    for (size_t at = uploaded.find("\r\n"); at != std::string::npos;
         at = uploaded.find("\r\n", at + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 31u);
    // 550 falls between 600 and 500: the new entry follows P5, and the former sixth, id 106, comes
    // right after it.
    EXPECT_NE(uploaded.find("\r\nP5\r\n4242\r\n 550 \r\nZo\xEB\r\n106\r\n 500 \r\nP6\r\n"),
              std::string::npos)
        << uploaded;
    EXPECT_EQ(uploaded.find("P10"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(program.file("temp.t")));

    // The top-10 menu: easy on map 1, traditional, fetched anew.
    rig->list = TopTenList{};
    // With the log emptied, its first three entries are the voice set-up of the menu's first
    // sentence and entry 3 is the sentence itself.
    rig->voices.log.clear();
    rig->state.choices = MenuChoices{1, modes::kTraditional, 0, purposes::kTopTen};
    rig->state.menu = MenuPosition{menus::kDifficulty, difficulties::kEasy};
    KeyServices services{rig->state, rig->sounds, rig->wait, rig->platform, nullptr,
                         rig->list,  rig->online, "",        nullptr};
    // This step has to come first: it fetches the list that topTenMenu then reads from, and
    // rig->list was emptied above.
    difficultyMenu(services, keys::kEnter);
    rig->state.menu.menuitem = 6;
    topTenMenu(services, 'A');
    EXPECT_EQ(rig->voices.log.at(3), "speak \"For this map.\" flags 0");
    EXPECT_EQ(rig->voices.log.back(),
              "speak \"sixth place is Zo\xC3\xAB, with 550 points. .\" flags 0");
}

TEST_F(TopTenAgainstServers, AServerThatIsDownGivesNoList) {
    // The time-out has to be set before the report starts its transfers.
    internet.setTimeoutMs(2000);
    const long long took =
        finishWith(550, "http://127.0.0.1:" + std::to_string(refusedPort()), refusedPort());
    EXPECT_EQ(rig->queued(), std::vector<std::string>{"nointernet.wav 18"});
    // A refused connection fails by itself, so the report must end before the time-out and not
    // because of it.
    EXPECT_LT(took, 2000);
}

TEST_F(TopTenAgainstServers, AWrongPasswordIsShownAndTheListStaysAsItWas) {
    HttpServer http(web.path());
    FtpServer ftp(lists, kUser, kPassword);
    finishWith(550, webhost(http), ftp.port(), "wrong-guess");
    ASSERT_EQ(rig->dialogs.messages.size(), 1u);
    // Comparing with 0 checks that the message begins with the server's reply code; the text after
    // it may vary.
    EXPECT_EQ(rig->dialogs.messages[0].rfind("Error:530 ", 0), 0u) << rig->dialogs.messages[0];
    EXPECT_EQ(rig->dialogs.messages[0].find("wrong-guess"), std::string::npos);
    EXPECT_EQ(readFile(listFile), online_test::tenEntryList());
}

TEST_F(TopTenAgainstServers, ASilentServerIsGivenUpAfterTheTimeOut) {
    HttpServer http(web.path());
    SilentServer silent;
    internet.setTimeoutMs(500);
    // The web server works here, so the list is fetched and the name typed before the FTP side
    // stalls.
    const long long took = finishWith(550, webhost(http), silent.port());
    ASSERT_EQ(rig->dialogs.messages.size(), 1u);
    // 28 is libcurl's code for an operation that timed out.
    EXPECT_EQ(rig->dialogs.messages[0].rfind("Error:28 ", 0), 0u) << rig->dialogs.messages[0];
    EXPECT_LT(took, 3000);
    EXPECT_EQ(readFile(listFile), online_test::tenEntryList());
}

TEST_F(TopTenAgainstServers, AWebServerThatStaysSilentGivesNoList) {
    SilentServer silent;
    internet.setTimeoutMs(500);
    const long long took =
        finishWith(550, "http://127.0.0.1:" + std::to_string(silent.port()), silent.port());
    // A silent web server ends like one that is down: no list, and no name is asked for.
    EXPECT_EQ(rig->queued(), std::vector<std::string>{"nointernet.wav 18"});
    EXPECT_LT(took, 3000);
}

}  // namespace
}  // namespace turvane
