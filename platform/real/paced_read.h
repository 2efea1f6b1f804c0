// One value read over a bus, as often as it is said to change but never
// faster than the reads can be answered, nor than a floor allows.
#pragma once

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace platform {

// At most one read out or due at a time. News heard while one is due is read
// by it; news heard while one is out asks for exactly one more once it is
// back, so a source that signals faster than it answers still has every
// answer heard. Reads keep `floor` between them however the news comes, and
// a read that brought no answer is asked again after a pause.
class PacedRead {
  public:
    using Clock = std::chrono::steady_clock;
    using milliseconds = std::chrono::milliseconds;
    // `send` starts a read, or says it cannot be made now (false). Its timer
    // runs on `context`, whose thread makes every call.
    PacedRead(GMainContext* context, milliseconds floor, std::function<bool()> send)
        : context_(context), floor_(floor), send_(std::move(send)) {}
    ~PacedRead() { reset(); }
    PacedRead(const PacedRead&) = delete;
    PacedRead& operator=(const PacedRead&) = delete;

    // The value may have changed: it is read now, or once the floor allows.
    void wanted() { schedule(milliseconds(0)); }
    // The read out is back, with its answer or without (`had`); one without
    // is asked again after `retry`.
    void answered(bool had, milliseconds retry) {
        out_ = false;
        if (!had) {
            again_ = false;
            schedule(retry);
        } else if (std::exchange(again_, false)) {
            wanted();
        }
    }
    // Nothing is out or due any more (the read out was cancelled).
    void reset() {
        out_ = again_ = false;
        if (due_) g_source_destroy(due_);
        if (due_) g_source_unref(std::exchange(due_, nullptr));
    }

  private:
    void schedule(milliseconds pause) {
        if (due_) return;
        if (out_) {
            again_ = true;
            return;
        }
        const auto floorLeft =
            std::chrono::duration_cast<milliseconds>(sent_ + floor_ - Clock::now());
        const milliseconds wait = std::max(pause, floorLeft);
        if (wait <= milliseconds(0)) return send();
        due_ = g_timeout_source_new(static_cast<guint>(wait.count()));
        g_source_set_callback(due_, onDue, this, nullptr);
        g_source_attach(due_, context_);
    }
    void send() {
        sent_ = Clock::now();
        out_ = send_();
    }
    static gboolean onDue(gpointer data) {
        auto* read = static_cast<PacedRead*>(data);
        g_source_unref(std::exchange(read->due_, nullptr));
        read->send();
        return G_SOURCE_REMOVE;
    }

    GMainContext* const context_;
    const milliseconds floor_;
    const std::function<bool()> send_;
    GSource* due_ = nullptr;
    bool out_ = false;
    bool again_ = false;
    Clock::time_point sent_;
};

}  // namespace platform
