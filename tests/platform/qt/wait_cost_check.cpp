// A real 5 s wait (the programs' hold: a 5000 ms timer and waiting for events
// until it fired) under the Qt event loop must cost under 1% of a core: it
// blocks in the event dispatcher instead of spinning. CPU time, not wall time.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/qt/qt_event_loop.h"
#include "tests/platform/qt_app.h"

namespace platform {
namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST(WaitCost, FiveSecondWaitCostsUnderOnePercentOfACore) {
    test::qtApp();
    QtEventLoop loop;
    Scheduler scheduler(loop);
    loop.attach(scheduler);
    bool fired = false;
    Timer holder(scheduler, [&] {
        fired = true;
        holder.setInterval(0);
    });

    const double cpuBefore = cpuSeconds();
    const long long wallBefore = loop.nowMs();
    holder.setInterval(5000);
    while (!fired) scheduler.waitForEvents();
    const double cpu = cpuSeconds() - cpuBefore;
    const long long wall = loop.nowMs() - wallBefore;

    EXPECT_GE(wall, 5000);
    EXPECT_LT(cpu, 0.01 * 5.0) << "the wait used " << cpu << " s of CPU in " << wall << " ms";
}

}  // namespace
}  // namespace platform
