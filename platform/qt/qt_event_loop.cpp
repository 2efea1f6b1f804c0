#include "platform/qt/qt_event_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <limits>

namespace platform {

QtEventLoop::QtEventLoop() {
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (scheduler_) scheduler_->fireDueTimers();
    });
}

QtEventLoop::~QtEventLoop() = default;

void QtEventLoop::attach(Scheduler& scheduler) {
    scheduler_ = &scheduler;
    arm(scheduler.nextDueMs());
}

void QtEventLoop::run() {
    if (quit_) return;
    QEventLoop loop;
    outer_ = &loop;
    loop.exec();
    outer_ = nullptr;
}

long long QtEventLoop::nowMs() {
    return clock_.elapsed();
}

void QtEventLoop::dispatchPending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventLoop::waitUntil(long long deadlineMs) {
    if (quit_) return;
    arm(deadlineMs);
    // Sleeps in the event dispatcher until an event or the armed timer wakes
    // it; never returns before something was there to handle.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventLoop::nextDueChanged(long long dueMs) {
    arm(dueMs);
}

void QtEventLoop::quit() {
    quit_ = true;
    timer_.stop();
    if (outer_) outer_->exit(0);
    QCoreApplication::exit(0);  // ends QApplication::exec() too, for a caller that runs that
}

void QtEventLoop::arm(long long dueMs) {
    if (dueMs < 0 || quit_) {
        timer_.stop();
        return;
    }
    const long long wait =
        std::clamp(dueMs - nowMs(), 0LL, static_cast<long long>(std::numeric_limits<int>::max()));
    timer_.start(static_cast<int>(wait));
}

}  // namespace platform
