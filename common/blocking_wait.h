// The blocking wait: hold(seconds) pauses the calling handler while the
// program's events keep flowing, at no CPU cost. One wait timer per program; a
// wait begun inside another re-arms it, and its end ends both. Handlers that
// must not run during a wait test waiting() first.
#pragma once

#include "platform/api/scheduler.h"

namespace common {

class BlockingWait {
  public:
    explicit BlockingWait(platform::Scheduler& scheduler);

    // Returns once the wait timer has fired; 0 seconds returns at once
    // without dispatching anything.
    void hold(double seconds);
    // The wait timer's event: ends every wait in progress.
    void holder_Timer() { holder_.setInterval(0); }

    // A wait is running while the timer's interval is above 0.
    bool waiting() const { return holder_.interval() > 0; }
    const platform::Timer& holder() const { return holder_; }

  private:
    platform::Scheduler& scheduler_;
    platform::Timer holder_;
};

}  // namespace common
