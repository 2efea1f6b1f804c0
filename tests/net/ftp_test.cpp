// FTP listing and upload against pyftpdlib on 127.0.0.1: states arrive on the
// GUI thread in increasing order, failures end in the error state with a
// reply code and text, and nothing waits past its time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/real/curl_internet.h"
#include "platform/real/curl_transfer.h"
#include "tests/net/event_loops.h"
#include "tests/net/test_servers.h"

namespace {

using namespace testsupport;
using platform::FtpAccount;
using platform::NetError;

constexpr const char* kUser = "scores@example.org";
constexpr const char* kPassword = "pa55-w0rd";

// Drives one CurlInternet from the test thread, which plays the GUI thread. Work that the control
// posts waits in the loop's queue and runs only when the loop dispatches, so states needs no lock.
// The loop and the scheduler are declared before the control because it refers to both and must be
// destroyed first.
class FtpTest : public ::testing::Test {
  protected:
    FtpTest() {
        // Besides recording the state, this checks that stillExecuting() already agrees with it
        // inside the callback: false once the completed or the error state is reported, true
        // before that.
        internet.onStateChanged = [this](int state) {
            states.push_back(state);
            if (std::this_thread::get_id() != guiThread) offGuiThread = true;
            EXPECT_EQ(internet.stillExecuting(),
                      state != platform::icResponseCompleted && state != platform::icError);
        };
    }

    FtpAccount account(int port, const std::string& password = kPassword) {
        return FtpAccount{"127.0.0.1", port, kUser, password};
    }

    // Runs a command to its end; returns how long that took.
    long long run(const FtpAccount& to, const std::string& command, int limitMs = 8000) {
        const auto start = std::chrono::steady_clock::now();
        internet.ftpExecute(to, command);
        // This holds even for commands that fail at once, since their final state is delivered
        // only when the loop below dispatches it.
        EXPECT_TRUE(internet.stillExecuting());
        // runUntil gives up after limitMs, so a command that hangs fails the test instead of
        // blocking it.
        EXPECT_TRUE(loop.runUntil([&] { return !internet.stillExecuting(); }, limitMs));
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    }

    // The comparison is strict, so a state reported twice fails as well. The emptiness check is an
    // ASSERT because back() on an empty vector is undefined.
    void expectIncreasingEndingIn(int last) {
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back(), last);
        for (std::size_t i = 1; i < states.size(); ++i) EXPECT_LT(states[i - 1], states[i]);
        EXPECT_FALSE(offGuiThread);
    }

    QueueEventLoop loop;
    platform::Scheduler scheduler{loop};
    platform::CurlInternet internet{scheduler, [this](auto work) { loop.post(std::move(work)); }};
    TempDir home;
    TempDir local;
    std::vector<int> states;
    std::thread::id guiThread = std::this_thread::get_id();
    bool offGuiThread = false;
};

TEST_F(FtpTest, ListingPassesTheStatesAndCompletes) {
    writeFile(home.file("hs1-1.txt"), "*\r\n");
    FtpServer server(home.path(), kUser, kPassword);
    run(account(server.port()), "LS");
    expectIncreasingEndingIn(platform::icResponseCompleted);
    EXPECT_EQ(states.front(), platform::icResolvingHost);
    // Presence is enough here, as the order was checked by expectIncreasingEndingIn.
    for (int state : {platform::icConnecting, platform::icConnected, platform::icRequesting,
                      platform::icReceivingResponse, platform::icResponseReceived}) {
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
    }
    EXPECT_EQ(internet.responseCode(), 0);
}

TEST_F(FtpTest, UploadStoresTheFileUnderTheRemoteName) {
    FtpServer server(home.path(), kUser, kPassword);
    const std::string list = "*\r\n7\r\n 900 \r\nZoe\r\n";
    writeFile(local.file("temp.t"), list);
    run(account(server.port()), "PUT " + local.file("temp.t") + " hsSD2-3.txt");
    expectIncreasingEndingIn(platform::icResponseCompleted);
    // The list has CRLF line ends and padded numbers, so a transfer that converted text would show
    // up here.
    EXPECT_EQ(readFile(home.file("hsSD2-3.txt")), list);
    // A second command on the same control works once the first has ended.
    states.clear();
    // Each command counts its states from the start again; with the first run's states still in
    // the list, the increasing check would fail where the two meet.
    run(account(server.port()), "LS");
    expectIncreasingEndingIn(platform::icResponseCompleted);
}

TEST_F(FtpTest, WrongPasswordIsRefusedWithTheServersReply) {
    FtpServer server(home.path(), kUser, kPassword);
    run(account(server.port(), "wrong-guess"), "LS");
    expectIncreasingEndingIn(platform::icError);
    EXPECT_EQ(internet.responseCode(), 530);
    // The text passes on the server's reply, but must not repeat the password that was tried.
    EXPECT_NE(internet.responseInfo().find("530"), std::string::npos) << internet.responseInfo();
    EXPECT_EQ(internet.responseInfo().find("wrong-guess"), std::string::npos);
}

TEST_F(FtpTest, RefusedConnectionIsAnError) {
    const long long elapsed = run(account(refusedPort()), "LS");
    expectIncreasingEndingIn(platform::icError);
    EXPECT_NE(internet.responseCode(), 0);
    EXPECT_FALSE(internet.responseInfo().empty());
    // A refused connection is reported by the system at once, so it must not use up the time-out.
    EXPECT_LT(elapsed, 2000);
}

TEST_F(FtpTest, SilentServerTimesOut) {
    SilentServer silent;
    internet.setTimeoutMs(400);
    const long long elapsed = run(account(silent.port()), "LS", 5000);
    expectIncreasingEndingIn(platform::icError);
    EXPECT_NE(internet.responseInfo().find("no answer within 0.4 s"), std::string::npos)
        << internet.responseInfo();
    // The lower bound shows that the wait really took place, with 50 ms of slack below the 400 set
    // above; the upper one leaves 1100 ms for a slow machine.
    EXPECT_GE(elapsed, 350);
    EXPECT_LT(elapsed, 1500);
}

TEST_F(FtpTest, MissingLocalFileIsAnErrorBeforeConnecting) {
    run(account(refusedPort()), "PUT " + local.file("nothing.t") + " hs1-1.txt");
    // The port would refuse a connection, but the lone error state shows that none was tried: an
    // attempt would have reported earlier states first. The message names the missing file
    // instead.
    EXPECT_EQ(states, std::vector<int>{platform::icError});
    EXPECT_NE(internet.responseInfo().find("nothing.t"), std::string::npos);
}

TEST_F(FtpTest, CommandsAreRefusedWhileOneExecutesOrWhenUnknown) {
    SilentServer silent;
    internet.setTimeoutMs(300);
    // An unknown command throws from the call itself and leaves the control idle, so the next
    // ftpExecute can start.
    EXPECT_THROW(internet.ftpExecute(account(silent.port()), "DELETE x"), NetError);
    EXPECT_FALSE(internet.stillExecuting());
    internet.ftpExecute(account(silent.port()), "LS");
    EXPECT_THROW(internet.ftpExecute(account(silent.port()), "LS"), NetError);
    // The refused second command must not disturb the first, which still runs into its 300 ms
    // time-out.
    EXPECT_TRUE(loop.runUntil([&] { return !internet.stillExecuting(); }, 5000));
}

TEST_F(FtpTest, SettingsThatCouldInjectCommandsAreRefused) {
    // A slash would turn the rest of the host into a URL path. Bad account data does not throw as
    // a bad command does: the command starts and ends in the error state.
    run(FtpAccount{"127.0.0.1/evil", 21, kUser, kPassword}, "LS");
    EXPECT_EQ(states.back(), platform::icError);
    states.clear();
    // Sent as it is, the line break would end the password line and make DELE a command of its
    // own. The message must not repeat that text either.
    run(FtpAccount{"127.0.0.1", refusedPort(), kUser, "pw\r\nDELE x"}, "LS");
    EXPECT_EQ(states.back(), platform::icError);
    EXPECT_EQ(internet.responseInfo().find("DELE"), std::string::npos);
}

TEST_F(FtpTest, DestroyingTheControlCancelsATransfer) {
    SilentServer silent;
    auto doomed = std::make_unique<platform::CurlInternet>(
        scheduler, [this](auto work) { loop.post(std::move(work)); });
    doomed->ftpExecute(account(silent.port()), "LS");
    // Gives the transfer time to get under way, so that reset() meets one that is waiting for the
    // server.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    doomed.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    loop.dispatchPending();  // state changes posted before the end are dropped safely
}

TEST_F(FtpTest, TlsIsUsedWhenTheServerOffersIt) {
    TempDir certs;
    makeCertificate(certs.path());
    FtpServer server(home.path(), kUser, kPassword, certs.path());
    // Calls the transfer function directly, without control or loop, because its options take the
    // certificate file to trust.
    const platform::FtpCommand list{platform::FtpCommand::Op::List, {}, {}};
    std::atomic<bool> abort{false};
    const auto ignore = [](int) {};
    // The server demands TLS, so a success proves it was used; an untrusted
    // certificate is refused rather than falling back to plain text.
    const platform::FtpResult trusted = platform::ftpTransfer(
        account(server.port()), list, {3000, certs.file("cert.pem")}, abort, ignore);
    EXPECT_EQ(trusted.code, 0) << trusted.info;
    // Server, account and command are the same as before; only the certificate file is gone, so
    // the failure is down to trust.
    const platform::FtpResult untrusted =
        platform::ftpTransfer(account(server.port()), list, {3000, {}}, abort, ignore);
    EXPECT_NE(untrusted.code, 0);
    EXPECT_NE(untrusted.info.find("certificate"), std::string::npos) << untrusted.info;
}

}  // namespace
