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

    // Keeps waiting() true for as long as it lives, across several waits and
    // the dialogs and transfers between them, so that the handlers that stand
    // still during a wait stand still for the whole stretch. Nests.
    class Busy {
      public:
        explicit Busy(BlockingWait& wait) : wait_(wait) { ++wait_.busy_; }
        ~Busy() { --wait_.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        BlockingWait& wait_;
    };

    // A wait is running while the timer's interval is above 0, or while a
    // Busy stretch lasts.
    bool waiting() const { return busy_ > 0 || holder_.interval() > 0; }
    const platform::Timer& holder() const { return holder_; }

  private:
    platform::Scheduler& scheduler_;
    platform::Timer holder_;
    int busy_ = 0;
};

}  // namespace common
