// The sim web and FTP server: transcript lines, served pages, and FTP states
// delivered as a timer event after kFtpCommandMs of virtual time.
#include "platform/sim/sim_internet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/net/event_loops.h"
#include "tests/support/child_process.h"

namespace {

using namespace testsupport;
using platform::NetError;

// Runs the simulated server on a virtual clock. The transcript takes its time from the same loop
// as the scheduler, so the number in front of each line is exact and can be compared as text.
// Objects are declared in the order in which they depend on each other.
class SimInternetTest : public ::testing::Test {
  protected:
    SimInternetTest() {
        // The vector is for checking the states alone, the transcript for checking their time and
        // their place among the commands.
        internet.onStateChanged = [this](int state) {
            states.push_back(state);
            transcript.event("state " + std::to_string(state));
        };
    }

    // No real time passes: waiting moves the loop's clock straight to the next due timer.
    void waitForFtp() {
        while (internet.stillExecuting()) scheduler.waitForEvents();
    }

    VirtualEventLoop loop;
    platform::Scheduler scheduler{loop};
    std::ostringstream out;
    platform::Transcript transcript{[this] { return loop.nowMs(); }, out};
    platform::SimInternet internet{transcript, scheduler};
    std::vector<int> states;
};

TEST_F(SimInternetTest, AnswersFromServedPages) {
    internet.serve("http://h/raviviroru/hs1-1.txt", "*\r\n");
    internet.serveFail("http://h/down.txt");
    EXPECT_EQ(internet.openUrl("http://h/raviviroru/hs1-1.txt"), "*\r\n");
    EXPECT_THROW(internet.openUrl("http://h/down.txt"), NetError);
    EXPECT_THROW(internet.openUrl("http://h/unknown.txt"), NetError);
    // Requests are logged whether or not they succeed, and all at 0, because openUrl takes no
    // virtual time.
    EXPECT_EQ(out.str(),
              "0 http get \"http://h/raviviroru/hs1-1.txt\"\n"
              "0 http get \"http://h/down.txt\"\n"
              "0 http get \"http://h/unknown.txt\"\n");
}

TEST_F(SimInternetTest, FtpCommandsEndAfterTheirVirtualTime) {
    TempDir dir;
    writeFile(dir.file("temp.t"), "*");
    internet.ftpExecute({"ftp.h", 21, "u", "secret"}, "LS");
    // Refused while the first command is pending; it leaves no line in the transcript, which shows
    // a single "0 ftp LS".
    EXPECT_THROW(internet.ftpExecute({"ftp.h", 21, "u", "secret"}, "LS"), NetError);
    waitForFtp();
    internet.ftpExecute({"ftp.h", 21, "u", "secret"}, "PUT " + dir.file("temp.t") + " hs1-1.txt");
    waitForFtp();
    // A command's states share one time because a single timer event delivers them: the listing
    // starts at 0 and ends at 100, the upload runs from 100 to 200. Only the listing passes state
    // 7.
    EXPECT_EQ(out.str(),
              "0 ftp LS\n"
              "100 state 1\n100 state 2\n100 state 3\n100 state 4\n100 state 5\n100 state 6\n"
              "100 state 7\n100 state 8\n100 state 12\n"
              "100 ftp PUT \"" +
                  dir.file("temp.t") +
                  "\" \"hs1-1.txt\"\n"
                  "200 state 1\n200 state 2\n200 state 3\n200 state 4\n200 state 5\n200 state 6\n"
                  "200 state 8\n200 state 12\n");
    EXPECT_EQ(out.str().find("secret"), std::string::npos);
}

TEST_F(SimInternetTest, FtpFailuresEndInTheErrorState) {
    internet.setFtpFailure(530, "530 Login incorrect.");
    internet.ftpExecute({"ftp.h", 21, "u", "p"}, "LS");
    waitForFtp();
    // The set failure strikes after state 4, and 11 takes the place of the remaining states.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 11}));
    EXPECT_EQ(internet.responseCode(), 530);
    EXPECT_EQ(internet.responseInfo(), "530 Login incorrect.");

    // Turns the 530 failure off, so that the next error can only come from the missing file.
    internet.setFtpFailure(0, "");
    states.clear();
    internet.ftpExecute({"ftp.h", 21, "u", "p"}, "PUT no-such-file.t hs1-1.txt");
    waitForFtp();
    // A missing local file is reported before any connecting state, as the real control does.
    EXPECT_EQ(states, (std::vector<int>{11}));
    EXPECT_NE(internet.responseInfo().find("no-such-file.t"), std::string::npos);
}

}  // namespace
