#include "common/blocking_wait.h"

#include <limits>

#include "platform/core/numbers.h"

namespace common {

namespace {

int waitMs(double seconds) {
    const double ms = seconds * 1000;
    if (!(ms > 0)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    return ms >= kMax ? std::numeric_limits<int>::max() : static_cast<int>(platform::roundEven(ms));
}

}  // namespace

BlockingWait::BlockingWait(platform::Scheduler& scheduler)
    : scheduler_(scheduler),
      holder_(
          scheduler, [this] { holder_Timer(); }, 0, false) {}

void BlockingWait::hold(double seconds) {
    holder_.setEnabled(true);
    holder_.setInterval(waitMs(seconds));
    // Blocks in the event loop between events; a nested wait that ends first
    // leaves the interval at 0, which ends this one too.
    while (holder_.interval() >= 1) scheduler_.waitForEvents();
    holder_.setEnabled(false);
}

}  // namespace common
