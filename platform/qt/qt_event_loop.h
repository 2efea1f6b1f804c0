// The real event loop behind the Scheduler: a monotonic clock, one precise
// QTimer armed for the next due program timer, and waits that block in Qt's
// event loop (a wait costs no CPU). Needs the QApplication to exist.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "platform/api/scheduler.h"

class QEventLoop;

namespace platform {

class QtEventLoop final : public EventLoop {
  public:
    QtEventLoop();
    ~QtEventLoop() override;

    // Program timers fire when the armed time comes, also inside modal
    // dialogs and nested waits, so fades, ticks and queued sounds go on while
    // a dialog or a handler waits.
    void attach(Scheduler& scheduler);

    // The outermost event loop: returns once the program has ended (at once
    // when it ended already, say in its load handler).
    void run();

    long long nowMs() override;
    void dispatchPending() override;
    void waitUntil(long long deadlineMs) override;
    void nextDueChanged(long long dueMs) override;
    void quit() override;

  private:
    void arm(long long dueMs);

    QElapsedTimer clock_;
    QTimer timer_;
    Scheduler* scheduler_ = nullptr;
    QEventLoop* outer_ = nullptr;
    bool quit_ = false;
};

}  // namespace platform
