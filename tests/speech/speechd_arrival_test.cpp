// The wait for a daemon being started, on a daemon the test plays: when it
// listens, and whether its pid file's lock is held at each look. The moment
// that matters is the daemon's hand-over from its launcher to the child that
// runs it: the socket listens, and the lock is free for a while.
#include "platform/real/speechd_arrival.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::DaemonLooks;
using platform::SsipNoDaemon;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// When the played daemon starts to listen.
enum class Listens { Never, AsTheLockIsLookedAt, AtTheThirdPause };

struct ComingDaemon {
    Listens listens = Listens::Never;
    bool locked = false;
    int reaches = 0;
    int pauses = 0;
    bool listening = false;

    DaemonLooks<int> looks() {
        return {[this] {
                    ++reaches;
                    if (!listening) throw SsipNoDaemon("nothing listens", "/run/speechd.sock");
                    return reaches;
                },
                [this] {
                    // Between the socket's look and this one, the launcher
                    // listened, handed over and let go of the lock.
                    if (listens == Listens::AsTheLockIsLookedAt) listening = true;
                    return locked;
                },
                [this](Clock::time_point next) {
                    std::this_thread::sleep_until(next);
                    if (++pauses == 3 && listens == Listens::AtTheThirdPause) listening = true;
                    return true;
                }};
    }
};

struct Case {
    const char* name;
    bool refused;  // the launcher was refused ("already running")
    bool locked;
    Listens listens;
    int connectsAtLook;  // 0: found missing
    int pauses;
};

TEST(DaemonArrival, ARefusedStartIsWaitedPastOnlyWhileTheLockOrTheSocketShowsADaemon) {
    const Case cases[] = {
        {"the daemon listens and changes hands between the two looks", true, false,
         Listens::AsTheLockIsLookedAt, 2, 0},
        {"neither lock nor socket: missing at once", true, false, Listens::Never, 0, 0},
        {"the lock is held until the daemon listens", true, true, Listens::AtTheThirdPause, 4, 3},
        {"a start not refused: the lock is not asked", false, false, Listens::AtTheThirdPause, 4,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComingDaemon daemon{c.listens, c.locked};
        int connectedAt = 0;
        try {
            connectedAt = awaitListening(daemon.looks(), c.refused,
                                         Clock::now() + milliseconds(30000), milliseconds(1));
        } catch (const SsipNoDaemon&) {
        }
        EXPECT_EQ(connectedAt, c.connectsAtLook);
        EXPECT_EQ(daemon.pauses, c.pauses);
    }
}

TEST(DaemonArrival, NothingAtTheSocketByTheStartTimeIsMissing) {
    ComingDaemon daemon{Listens::Never, true};
    const auto start = Clock::now();
    EXPECT_THROW(awaitListening(daemon.looks(), true, start + milliseconds(100), milliseconds(10)),
                 SsipNoDaemon);
    EXPECT_GE(Clock::now() - start, milliseconds(100));
    EXPECT_GT(daemon.reaches, 1);
}

}  // namespace
