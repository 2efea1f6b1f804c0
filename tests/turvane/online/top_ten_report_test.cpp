// The end-of-game report on a virtual clock with a scripted network: the
// phrases it queues, the name it asks for, the list it uploads and how it
// ends when the network fails or stalls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/core/ftp_command.h"
#include "platform/core/textfile.h"
#include "tests/turvane/online/online_fixture.h"
#include "turvane/shell/top_ten_file.h"

namespace turvane {
namespace {

using online_test::tenEntryList;

constexpr const char* kListAddress = "http://scores.test/raviviroru/hs1-1.txt";

// Pages by address (nullopt: the connection fails; missing: 404). FTP
// commands take 100 ms and then complete, fail with a reply, or never end.
class ScriptedInternet : public platform::Internet {
  public:
    enum class Ftp { Completes, Fails, Stalls };

    explicit ScriptedInternet(platform::Scheduler& scheduler)
        : finish_(
              scheduler, [this] { finish(); }, 100, false) {}

    std::map<std::string, std::optional<std::string>> pages;
    Ftp ftp = Ftp::Completes;
    std::vector<std::string> requests;  // "get URL", "LS", "PUT local remote"
    std::vector<std::string> uploads;   // the local file as it was when put

    std::string openUrl(const std::string& url) override {
        requests.push_back("get " + url);
        const auto page = pages.find(url);
        if (page == pages.end() || !page->second) throw platform::NetError(url + ": failed");
        return *page->second;
    }
    void ftpExecute(const platform::FtpAccount& account, const std::string& command) override {
        EXPECT_EQ(account.password, "secret");
        if (executing_) throw platform::NetError("Still executing last request");
        const platform::FtpCommand parsed = platform::parseFtpCommand(command);
        if (parsed.op == platform::FtpCommand::Op::List) {
            requests.push_back("LS");
        } else {
            requests.push_back("PUT " + parsed.local + " " + parsed.remote);
            uploads.push_back(platform::readWholeFile(parsed.local));
        }
        executing_ = true;
        if (ftp != Ftp::Stalls) finish_.setEnabled(true);
    }
    bool stillExecuting() const override { return executing_; }
    int responseCode() const override { return code_; }
    std::string responseInfo() const override { return code_ ? "530 Login incorrect." : ""; }

  private:
    void finish() {
        finish_.setEnabled(false);
        onStateChanged(platform::icConnecting);
        executing_ = false;
        code_ = ftp == Ftp::Fails ? 530 : 0;
        onStateChanged(code_ ? platform::icError : platform::icResponseCompleted);
    }

    platform::Timer finish_;
    bool executing_ = false;
    int code_ = 0;
};

class TopTenReport : public ::testing::Test {
  protected:
    TopTenReport() {
        loop.scheduler = &scheduler;
        std::filesystem::create_directories(folder);
        internet.pages[kListAddress] = tenEntryList();
    }
    ~TopTenReport() override { std::filesystem::remove_all(folder); }

    static TopTenServers servers() {
        return TopTenServers{
            [](const std::string& file) { return "http://scores.test/raviviroru/" + file; },
            [] {
                return platform::FtpAccount{"scores.test", 21, "scores@example.org", "secret"};
            }};
    }

    // The game ends with `score`; the report runs as the tick runs it.
    void finishWith(double score) {
        rig.state.game.score = score;
        rig.online.howdIdo();
    }

    std::vector<std::string> tail(std::vector<std::string> all, size_t from) {
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }

    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    ScriptedInternet internet{scheduler};
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("turvane-report-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                   .string();
    online_test::ReportRig rig{scheduler, internet, folder, servers()};
};

TEST_F(TopTenReport, APlacedScoreIsNamedWrittenAndUploaded) {
    rig.dialogs.answers = {"Zo\xC3\xAB\r\n"};
    finishWith(550);

    EXPECT_EQ(rig.queued(),
              (std::vector<std::string>{"submitscore.wav 18", "top10.wav 18", "youarein.wav 12",
                                        "sixth.wav 8", "placewithscoreof.wav 20", "5.wav 6",
                                        "hundred.wav 6", "50.wav 6", "points.wav 6"}));
    // The prompt: a new voice, 21 seconds for the phrases, a beep, the sentence.
    EXPECT_EQ(rig.voices.log, (std::vector<std::string>{
                                  "new voice", "rate -2", "volume 75",
                                  "speak \"Please type your name and press enter\" flags 0"}));
    EXPECT_EQ(rig.dialogs.prompts, std::vector<std::string>{"Enter your name | High score | "});

    const std::string scratch = folder + "/temp.t";
    EXPECT_EQ(internet.requests, (std::vector<std::string>{std::string("get ") + kListAddress, "LS",
                                                           "LS", "PUT " + scratch + " hs1-1.txt"}));
    ASSERT_EQ(internet.uploads.size(), 1u);
    TopTenList uploaded;
    ASSERT_EQ(readTopTenList(internet.uploads[0], uploaded), 1);
    EXPECT_EQ(uploaded.hsids[6], "4242");
    EXPECT_EQ(uploaded.hsscores[6], 550);
    EXPECT_EQ(uploaded.hsnames[6], "Zo\xC3\xAB");
    EXPECT_EQ(uploaded.hsnames[7], "P6");
    EXPECT_EQ(uploaded.hsnames[10], "P9");
    EXPECT_EQ(rig.list.hsnames, uploaded.hsnames);  // the list in memory is the new one
    EXPECT_FALSE(std::filesystem::exists(scratch));
    EXPECT_TRUE(rig.dialogs.messages.empty());
    EXPECT_EQ(rig.online.lblRESPONSE(), "Process Complete.");
    // 21 s for the prompt and three commands of 100 ms.
    EXPECT_EQ(loop.now, 21000 + 3 * 100);
}

int beepsIn(const std::vector<std::string>& deviceLog) {
    int beeps = 0;
    for (const std::string& entry : deviceLog) {
        if (entry == "6 load /game/sounds/beep.wav") ++beeps;
    }
    return beeps;
}

// An empty answer (or one that is nothing but a line break) asks again, each
// time after a new voice, the 21-second wait and the beep; a name made only
// of blanks is a name.
TEST_F(TopTenReport, AnEmptyNameAsksAgainUntilANameIsTyped) {
    rig.dialogs.answers = {"", "\r\n", "  "};
    finishWith(550);
    const std::vector<std::string> prompt = {
        "new voice", "rate -2", "volume 75",
        "speak \"Please type your name and press enter\" flags 0"};
    std::vector<std::string> threePrompts;
    for (int i = 0; i < 3; ++i)
        threePrompts.insert(threePrompts.end(), prompt.begin(), prompt.end());
    EXPECT_EQ(rig.voices.log, threePrompts);
    EXPECT_EQ(rig.dialogs.prompts.size(), 3u);
    EXPECT_EQ(beepsIn(rig.device.log), 3);
    ASSERT_EQ(internet.uploads.size(), 1u);
    EXPECT_EQ(rig.list.hsnames[6], "  ");
    EXPECT_EQ(loop.now, 3 * 21000 + 3 * 100);
}

// Cancel is the way out of the prompt, also after an empty answer: the report
// says the score was not sent, and the list stays as it was fetched.
TEST_F(TopTenReport, CancelEndsTheReportWithoutSending) {
    rig.dialogs.answers = {"", std::nullopt};
    finishWith(550);
    EXPECT_EQ(rig.dialogs.prompts.size(), 2u);
    EXPECT_EQ(tail(rig.voices.log, 2 * 4),
              (std::vector<std::string>{"new voice", "rate -2", "volume 75",
                                        "speak \"Your score was not sent.\" flags 0"}));
    EXPECT_EQ(internet.requests, std::vector<std::string>{std::string("get ") + kListAddress});
    EXPECT_EQ(rig.list.hsnames[6], "P6");
    EXPECT_EQ(rig.list.hsids[6], "106");
    EXPECT_FALSE(std::filesystem::exists(folder + "/temp.t"));
}

TEST_F(TopTenReport, ReportsThatEndEarlyUploadNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> reply;
        double score;
        std::vector<std::string> phrases;
    } cases[] = {
        {"below the tenth", tenEntryList(), 99, {"submitscore.wav 18", "nottop10.wav 18"}},
        {"already listed", tenEntryList(), 5000, {"submitscore.wav 18", "noteligible.wav 18"}},
        {"no connection", std::nullopt, 5000, {"nointernet.wav 18"}},
        {"a server's error page", "<!DOCTYPE html>", 5000, {"nointernet.wav 18"}},
        {"a list with a score that is no number",
         "*\r\n1\r\nlots\r\nAl\r\n",
         5000,
         {"nointernet.wav 18"}},
    };
    for (const Case& c : cases) {
        rig.phrases.clear();
        internet.requests.clear();
        internet.pages[kListAddress] = c.reply;
        rig.state.game.gameid = std::string(c.what) == "already listed" ? 103 : 4242;
        finishWith(c.score);
        EXPECT_EQ(rig.queued(), c.phrases) << c.what;
        EXPECT_EQ(internet.requests.size(), 1u) << c.what;
    }
    EXPECT_TRUE(rig.voices.log.empty());
    EXPECT_TRUE(rig.dialogs.prompts.empty());
}

// The hidden list box holds a copy of the last list read: id, score and name
// of each place, then "----"; a fetch that reads no list leaves it as it was.
TEST_F(TopTenReport, TheDeveloperButtonsFetchIntoTheHiddenListBoxAndUpload) {
    rig.list.hsfile = "hs1-1.txt";
    rig.online.Command1_Click();
    EXPECT_TRUE(internet.requests.empty());
    EXPECT_TRUE(rig.online.List3.empty());

    rig.online.Command2_Click();
    std::vector<std::string> expected;
    for (int place = 1; place <= 10; ++place) {
        expected.push_back(std::to_string(100 + place));
        expected.push_back(std::to_string(1100 - 100 * place));
        expected.push_back("P" + std::to_string(place));
    }
    expected.push_back("----");
    EXPECT_EQ(rig.online.List3, expected);
    EXPECT_EQ(rig.list.hsnames[10], "P10");

    internet.pages[kListAddress] = "<!DOCTYPE html>";
    rig.online.Command2_Click();
    EXPECT_EQ(rig.online.List3, expected);

    rig.online.Command3_Click();
    EXPECT_EQ(tail(internet.requests, 2),  // after the two fetches
              (std::vector<std::string>{"LS", "LS", "PUT " + folder + "/temp.t hs1-1.txt"}));
    ASSERT_EQ(internet.uploads.size(), 1u);
    EXPECT_EQ(internet.uploads[0], tenEntryList());
}

TEST_F(TopTenReport, NoWebHostIsNoList) {
    const OnlineSettings nothingSet;
    online_test::ReportRig offline{scheduler, internet, folder, serversOf(nothingSet)};
    offline.online.howdIdo();
    EXPECT_EQ(offline.queued(), std::vector<std::string>{"nointernet.wav 18"});
    EXPECT_TRUE(internet.requests.empty());
}

TEST_F(TopTenReport, KeysMouseAndTickStandStillForTheWholeReport) {
    rig.dialogs.answers = {"Al"};
    std::vector<bool> gateClosed;
    rig.dialogs.onInputBox = [&] { gateClosed.push_back(rig.wait.waiting()); };
    platform::Timer probe(
        scheduler, [&] { gateClosed.push_back(rig.wait.waiting()); }, 21050);
    finishWith(550);
    probe.setEnabled(false);
    // Once in the input box, once during the upload's first command.
    EXPECT_EQ(gateClosed, (std::vector<bool>{true, true}));
    EXPECT_FALSE(rig.wait.waiting());
}

TEST_F(TopTenReport, AnFtpErrorIsShownOnceAndEndsTheUpload) {
    rig.dialogs.answers = {"Al"};
    internet.ftp = ScriptedInternet::Ftp::Fails;
    finishWith(550);
    EXPECT_EQ(rig.dialogs.messages, std::vector<std::string>{"Error:530 530 Login incorrect."});
    EXPECT_EQ(tail(internet.requests, 1), std::vector<std::string>{"LS"});
    EXPECT_EQ(rig.list.hsnames[6], "Al");  // the list in memory is the new one all the same
    for (const std::string& message : rig.dialogs.messages) {
        EXPECT_EQ(message.find("secret"), std::string::npos);
    }
}

TEST_F(TopTenReport, AStalledTransferIsGivenUpAfterTheTimeOut) {
    rig.dialogs.answers = {"Al"};
    internet.ftp = ScriptedInternet::Ftp::Stalls;
    internet.setTimeoutMs(3000);
    finishWith(550);
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_EQ(rig.dialogs.messages[0].rfind("Error:28 ", 0), 0u) << rig.dialogs.messages[0];
    EXPECT_EQ(tail(internet.requests, 1), std::vector<std::string>{"LS"});
    // The wait blocked until its deadline, without polling on the way.
    EXPECT_EQ(loop.now, 21000 + 3000 + TopTenOnline::kWaitGraceMs);
    EXPECT_LE(loop.dispatches, 6);
}

TEST_F(TopTenReport, AScratchFileThatCannotBeWrittenCancelsTheUploadAloud) {
    online_test::ReportRig nowhere{scheduler, internet, folder + "/missing", servers()};
    nowhere.dialogs.answers = {"Al"};
    nowhere.state.game.score = 550;
    nowhere.online.howdIdo();
    EXPECT_EQ(tail(internet.requests, 1), std::vector<std::string>{"LS"});
    EXPECT_EQ(tail(nowhere.voices.log, 4),
              (std::vector<std::string>{
                  "new voice", "rate -2", "volume 75",
                  "speak \"Your computer appears to be busy, saving the score has been "
                  "canceled.\" flags 0"}));
    // Prompt (21 s), the first LS, three tries half a second apart, then a
    // beep, half a second, 21 seconds and a second beep before the sentence.
    EXPECT_EQ(loop.now, 21000 + 100 + 3 * 500 + 500 + 21000);
    EXPECT_EQ(beepsIn(nowhere.device.log), 1 + 2);  // the prompt's and the two of the notice
}

}  // namespace
}  // namespace turvane
