/*
 * Spaces reads by means of a pending timer, a mark for a read that is out, and a note that news
 * came meanwhile. schedule() sends at once or arms the timer, whose callback sends. answered()
 * clears the mark and schedules again for a retry or for the noted news.
 */
#include "platform/real/paced_read.h"

#include <algorithm>
#include <utility>

namespace platform {

using std::chrono::milliseconds;

PacedRead::PacedRead(GMainContext* context, milliseconds floor, std::function<bool()> send)
    : context_(context), floor_(floor), send_(std::move(send)) {}

void PacedRead::schedule(milliseconds pause) {
    if (due_) return;
    if (out_) {
        again_ = true;
        return;
    }
    // With a floor of 100 ms and no pause, a read sent 30 ms ago leaves about 70 ms to wait; one
    // sent 250 ms ago gives a negative rest, and the read goes at once.
    const auto floorLeft = std::chrono::duration_cast<milliseconds>(sent_ + floor_ - Clock::now());
    const milliseconds wait = std::max(pause, floorLeft);
    if (wait <= milliseconds(0)) return send();
    due_ = g_timeout_source_new(static_cast<guint>(wait.count()));
    g_source_set_callback(due_, onDue, this, nullptr);
    g_source_attach(due_, context_);
}

void PacedRead::send() {
    sent_ = Clock::now();
    // False leaves nothing out, so a later schedule() is not held up, though the floor still
    // counts from this attempt.
    out_ = send_();
}

gboolean PacedRead::onDue(gpointer data) {
    auto* read = static_cast<PacedRead*>(data);
    // Cleared before send(), or schedule() would take the spent timer for one still due.
    g_source_unref(std::exchange(read->due_, nullptr));
    read->send();
    return G_SOURCE_REMOVE;
}

void PacedRead::answered(bool had, milliseconds retry) {
    out_ = false;
    if (!had) {
        // The retry will read the newest value anyway, so the noted news needs no read of its own.
        again_ = false;
        schedule(retry);
    } else if (std::exchange(again_, false)) {
        wanted();
    }
}

void PacedRead::reset() {
    out_ = again_ = false;
    if (!due_) return;
    g_source_destroy(due_);
    g_source_unref(std::exchange(due_, nullptr));
}

}  // namespace platform
