// Whether a focus listener the registry lists counts as a screen reader at
// work yet. A reader just started is not speaking: one that appears while the
// program runs counts only once it has been listed for a grace time. One
// listed in the first answer was there before the program, and counts at
// once; one that goes counts as gone at once.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <chrono>

namespace platform {

class ReaderGrace {
  public:
    // Its timer runs on `context`, whose thread makes every call but
    // counts().
    ReaderGrace(GMainContext* context, std::chrono::milliseconds grace);
    ReaderGrace(const ReaderGrace&) = delete;
    ReaderGrace& operator=(const ReaderGrace&) = delete;

    // What the registry (or a reader's end) told: whether any is listed,
    // and whether this is the first answer.
    void heard(bool listed, bool first);
    // Ends a grace still running, before its context goes.
    void end();
    // From any thread.
    bool counts() const { return counts_.load(); }

  private:
    static gboolean onOver(gpointer data);

    GMainContext* const context_;
    const guint graceMs_;
    GSource* timer_ = nullptr;  // while a newcomer's grace runs
    std::atomic<bool> counts_{false};
};

}  // namespace platform
