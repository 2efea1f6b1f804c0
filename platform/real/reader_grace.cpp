/*
 * Turns listings into one atomic flag: a first listing sets it at once, a later one through a
 * one-shot timer on the given context, and an empty one cancels the timer and clears it.
 */
#include "platform/real/reader_grace.h"

namespace platform {

ReaderGrace::ReaderGrace(GMainContext* context, std::chrono::milliseconds grace)
    : context_(context), graceMs_(static_cast<guint>(grace.count())) {}

void ReaderGrace::heard(bool listed, bool first) {
    if (!listed) {
        end();
        counts_.store(false);
    } else if (first) {
        counts_.store(true);
    } else if (!counts_.load() && !timer_) {
        // Armed only when none is running, so repeated listings do not prolong the grace.
        timer_ = g_timeout_source_new(graceMs_);
        g_source_set_callback(timer_, onOver, this, nullptr);
        g_source_attach(timer_, context_);
    }
}

void ReaderGrace::end() {
    if (!timer_) return;
    g_source_destroy(timer_);
    g_source_unref(timer_);
    timer_ = nullptr;
}

gboolean ReaderGrace::onOver(gpointer data) {
    auto* grace = static_cast<ReaderGrace*>(data);
    // GLib holds its own reference during the dispatch, so the source may be destroyed and
    // released from its own callback.
    grace->end();
    grace->counts_.store(true);
    return G_SOURCE_REMOVE;
}

}  // namespace platform
