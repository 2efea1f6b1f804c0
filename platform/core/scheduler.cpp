#include "platform/api/scheduler.h"

#include <utility>

namespace platform {

Timer::Timer(Scheduler& scheduler, std::function<void()> handler, int intervalMs, bool enabled)
    : scheduler_(scheduler), handler_(std::move(handler)), interval_(intervalMs), enabled_(enabled) {
    scheduler_.add(this);
    restart();
}

Timer::~Timer() { scheduler_.remove(this); }

void Timer::setInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    restart();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    restart();
}

void Timer::restart() {
    dueMs_ = scheduler_.nowMs() + interval_;
    scheduler_.timersChanged();
}

void Scheduler::timersChanged() { loop_.nextDueChanged(nextDueMs()); }

long long Scheduler::nextDueMs() const {
    long long next = -1;
    for (const Timer* t : timers_) {
        if (!t->enabled_ || t->interval_ <= 0 || t->held()) continue;
        if (next < 0 || t->dueMs_ < next) next = t->dueMs_;
    }
    return next;
}

void Scheduler::fireDueTimers() {
    // Fire one timer at a time, earliest first, re-reading the table after each
    // handler: a handler may add, remove or re-arm timers.
    for (;;) {
        if (ended_) return;
        const long long now = nowMs();
        Timer* due = nullptr;
        for (Timer* t : timers_) {
            if (!t->enabled_ || t->interval_ <= 0 || t->held() || t->dueMs_ > now) continue;
            if (!due || t->dueMs_ < due->dueMs_) due = t;
        }
        if (!due) break;
        // Ticks missed while the loop was busy are dropped, not replayed.
        due->dueMs_ += due->interval_;
        if (due->dueMs_ <= now) due->dueMs_ = now + due->interval_;
        due->running_ = true;
        Timer* fired = due;
        runHandler([fired] { fired->handler_(); });
        // The timer may have been destroyed by its own handler only if the
        // program is ending; a live timer is still in the table.
        for (Timer* t : timers_) {
            if (t == fired) t->running_ = false;
        }
    }
    timersChanged();
}

void Scheduler::throwIfEnded() const {
    if (ended_) throw ProgramEnded{};
}

void Scheduler::doEvents() {
    throwIfEnded();
    loop_.dispatchPending();
    throwIfEnded();
    fireDueTimers();
    throwIfEnded();
}

void Scheduler::waitForEvents() {
    throwIfEnded();
    loop_.waitUntil(nextDueMs());
    throwIfEnded();
    fireDueTimers();
    throwIfEnded();
}

void Scheduler::runHandler(const std::function<void()>& handler) {
    if (ended_) return;
    ++handlerDepth_;
    try {
        handler();
    } catch (const ProgramEnded&) {
        ended_ = true;
    }
    --handlerDepth_;
    if (ended_ && handlerDepth_ == 0) loop_.quit();
}

void Scheduler::endProgram() {
    ended_ = true;
    throw ProgramEnded{};
}

}  // namespace platform
