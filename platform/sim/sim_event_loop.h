// The simulated event loop: a virtual clock from 0 and a queue of input
// events, each due at its virtual time. Waiting advances the clock to the
// earlier of the deadline and the next event, so timers fire exactly on their
// due times and input arrives at its scripted time, in microseconds and
// without flakes.
#pragma once

#include <functional>
#include <map>
#include <tuple>

#include "platform/api/scheduler.h"

namespace platform {

class SimEventLoop final : public EventLoop {
  public:
    using Event = std::function<void()>;

    // Queues an event for virtual time `atMs`; events due at the same time
    // arrive in the order they were queued.
    void schedule(long long atMs, Event event);
    // An event the desktop produces now (a pointer placement's mouse move):
    // it comes after the events posted before it and ahead of the queued
    // events of this same moment, which the player makes later in real time.
    void post(Event event);

    // The last moment of the run: a wait that would pass it with no event
    // left ends the run.
    void setEndMs(long long endMs) { endMs_ = endMs; }
    // Told how far the clock moved, before anything due at the new time runs
    // (the sound device renders that stretch, so playing sounds end on time).
    void onAdvance(std::function<void(long long fromMs, long long toMs)> hook) {
        onAdvance_ = std::move(hook);
    }

    // True once the run is over because nothing is left to happen.
    bool finished() const { return finished_; }
    bool quitRequested() const { return quit_; }
    bool hasPendingEvents() const { return !queue_.empty(); }

    long long nowMs() override { return now_; }
    // Delivers the events already due (not those they post), without moving
    // the clock.
    void dispatchPending() override;
    // Delivers one due event, or moves the clock to the deadline or the next
    // event, whichever is earlier (timers first on a tie). When nothing is
    // left before the end, the run is over: the clock goes to the end and
    // ProgramEnded unwinds every wait, as when the program ends.
    void waitUntil(long long deadlineMs) override;
    void quit() override { quit_ = true; }

  private:
    enum Source : int { Posted = 0, Queued = 1 };
    using Key = std::tuple<long long, Source, long long>;  // {due time, source, order}
    void advanceTo(long long ms);
    void deliverFirst();
    void processQtEvents();

    long long now_ = 0;
    long long endMs_ = 0;
    long long nextOrder_ = 0;
    std::map<Key, Event> queue_;
    std::function<void(long long, long long)> onAdvance_;
    bool finished_ = false;
    bool quit_ = false;
};

}  // namespace platform
