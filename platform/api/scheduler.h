// All program time goes through one Scheduler: window-style timers (interval in
// ms, enabled, handler), nested event dispatch (doEvents) and a blocking wait
// for the next event. The event loop behind it is real (Qt) or simulated
// (virtual clock with scripted input); program code never sees which.
#pragma once

#include <functional>
#include <list>

namespace platform {

// Thrown by endProgram(); it unwinds every nested handler and wait to the
// outermost event loop, which then stops. Never catch it in program code.
struct ProgramEnded {};

// What the scheduler needs from an event loop.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    virtual long long nowMs() = 0;
    // Deliver the window and input events already pending, without blocking.
    virtual void dispatchPending() = 0;
    // Block until an event arrives or the clock reaches `deadlineMs` (-1: no
    // deadline), then deliver what is pending. Never spins.
    virtual void waitUntil(long long deadlineMs) = 0;
    // The earliest due timer changed (real loops re-arm their one timer).
    virtual void nextDueChanged(long long /*dueMs*/) {}
    // The program ended: the outermost loop should return.
    virtual void quit() = 0;
};

class Scheduler;

// A window timer: fires its handler every `interval` ms while enabled and the
// interval is above 0. Setting the interval or enabling restarts the count, so
// a wait (common/blocking_wait.h) or a new game speed counts from that moment.
// A handler re-enters itself only when the timer is set re-entrant.
class Timer {
public:
    Timer(Scheduler& scheduler, std::function<void()> handler, int intervalMs = 0,
          bool enabled = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    // Lets the handler fire again inside a wait that the handler itself
    // entered: Ombrisa's game tick goes on while one tick's handler waits.
    void setReentrant(bool reentrant) { reentrant_ = reentrant; }

private:
    friend class Scheduler;
    void restart();
    Scheduler& scheduler_;
    std::function<void()> handler_;
    int interval_;
    bool enabled_;
    bool running_ = false;
    bool reentrant_ = false;
    bool held() const { return running_ && !reentrant_; }
    long long dueMs_ = 0;
};

class Scheduler {
public:
    explicit Scheduler(EventLoop& loop) : loop_(loop) {}

    long long nowMs() { return loop_.nowMs(); }

    // From inside a handler: deliver pending events, then fire due timers.
    // May nest. Throws ProgramEnded once the program has ended.
    void doEvents();
    // Block until the next timer is due or an event arrives, then handle it.
    void waitForEvents();

    // Runs an event handler; ends the program cleanly when it calls
    // endProgram(), however deeply nested. Every window event and timer
    // handler enters program code through here.
    void runHandler(const std::function<void()>& handler);
    [[noreturn]] void endProgram();
    bool ended() const { return ended_; }

    // Fires every enabled timer whose due time has come, earliest first.
    void fireDueTimers();
    // Earliest due time of an enabled timer, or -1.
    long long nextDueMs() const;

private:
    friend class Timer;
    void add(Timer* timer) { timers_.push_back(timer); }
    void remove(Timer* timer) { timers_.remove(timer); }
    void timersChanged();
    void throwIfEnded() const;

    EventLoop& loop_;
    std::list<Timer*> timers_;
    int handlerDepth_ = 0;
    bool ended_ = false;
};

}  // namespace platform
