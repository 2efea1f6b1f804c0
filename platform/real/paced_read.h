// One value read over a bus, as often as it is said to change but never
// faster than the reads can be answered, nor than a floor allows.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace platform {

// At most one read out or due at a time. News heard while one is due is read
// by it; news heard while one is out asks for exactly one more once it is
// back, so a source that signals faster than it answers still has every
// answer heard. Reads keep `floor` between them however the news comes, and
// a read that brought no answer is asked again after a pause.
class PacedRead {
  public:
    using Clock = std::chrono::steady_clock;
    // `send` starts a read, or says it cannot be made now (false). Its timer
    // runs on `context`, whose thread makes every call.
    PacedRead(GMainContext* context, std::chrono::milliseconds floor, std::function<bool()> send);
    ~PacedRead() { reset(); }
    PacedRead(const PacedRead&) = delete;
    PacedRead& operator=(const PacedRead&) = delete;

    // The value may have changed: it is read now, or once the floor allows.
    void wanted() { schedule(std::chrono::milliseconds(0)); }
    // The read out is back, with its answer or without (`had`); one without
    // is asked again after `retry`.
    void answered(bool had, std::chrono::milliseconds retry);
    // Nothing is out or due any more (the read out was cancelled).
    void reset();

  private:
    void schedule(std::chrono::milliseconds pause);
    void send();
    static gboolean onDue(gpointer data);

    GMainContext* const context_;
    const std::chrono::milliseconds floor_;
    const std::function<bool()> send_;
    GSource* due_ = nullptr;
    bool out_ = false;
    bool again_ = false;
    Clock::time_point sent_;
};

}  // namespace platform
