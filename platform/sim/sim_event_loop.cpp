/*
 * Runs events against a virtual clock, keeping them in a map sorted by due time, then source, then
 * insertion number, so the front entry is next. dispatchPending drains what is due at the current
 * time, while waitUntil takes one step per call. Once quit_ is set, neither takes another event.
 */
#include "platform/sim/sim_event_loop.h"

#include <QCoreApplication>

namespace platform {

void SimEventLoop::schedule(long long atMs, Event event) {
    // A past time is raised to now: at clock 100, schedule(40) is keyed 100, so no entry lies
    // behind the clock.
    queue_.emplace(Key{atMs < now_ ? now_ : atMs, Queued, nextOrder_++}, std::move(event));
}

void SimEventLoop::post(Event event) {
    queue_.emplace(Key{now_, Posted, nextOrder_++}, std::move(event));
}

void SimEventLoop::dispatchPending() {
    processQtEvents();
    const long long lastQueued = nextOrder_;
    while (!quit_ && !queue_.empty()) {
        const Key& first = queue_.begin()->first;
        if (std::get<0>(first) > now_ || std::get<2>(first) >= lastQueued) break;
        deliverFirst();
    }
}

void SimEventLoop::waitUntil(long long deadlineMs) {
    if (quit_) return;
    processQtEvents();
    const bool deadline = deadlineMs >= 0;
    if (!queue_.empty()) {
        const long long nextEvent = std::get<0>(queue_.begin()->first);
        if (deadline && deadlineMs <= nextEvent) {
            advanceTo(deadlineMs);
            return;
        }
        advanceTo(nextEvent);
        deliverFirst();
        return;
    }
    if (deadline && deadlineMs <= endMs_) {
        advanceTo(deadlineMs);
        return;
    }
    advanceTo(endMs_);
    finished_ = true;
    throw ProgramEnded{};
}

void SimEventLoop::advanceTo(long long ms) {
    if (ms <= now_) return;
    const long long from = now_;
    now_ = ms;
    if (onAdvance_) onAdvance_(from, ms);
}

void SimEventLoop::deliverFirst() {
    auto first = queue_.begin();
    Event event = std::move(first->second);
    // The entry is removed before its handler runs, so a handler that queues events or waits again
    // cannot meet itself at the front.
    queue_.erase(first);
    event();
}

void SimEventLoop::processQtEvents() {
    // Keeps the real widgets (layout, painting, posted deletions) current;
    // no program handler runs from here in a simulated run.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace platform
