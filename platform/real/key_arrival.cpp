/*
 * Runs a nested event loop until an application-wide filter sees the awaited key-up or a timer
 * ends the wait.
 */
#include "platform/real/key_arrival.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

namespace platform {

namespace {

class ReleaseWatcher final : public QObject {
  public:
    ReleaseWatcher(unsigned int nativeKey, QEventLoop& loop) : nativeKey_(nativeKey), loop_(loop) {}

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent*>(event)->nativeScanCode() == nativeKey_)
            loop_.quit();
        // The event is only observed: the base filter returns false, so the key-up still goes on
        // to its receiver.
        return QObject::eventFilter(target, event);
    }

  private:
    unsigned int nativeKey_;
    QEventLoop& loop_;
};

constexpr int kArrivalTimeoutMs = 300;

}  // namespace

void waitUntilReleaseArrives(unsigned int nativeKey) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    QEventLoop loop;
    ReleaseWatcher watcher(nativeKey, loop);
    app->installEventFilter(&watcher);
    // The loop is the timer's receiver, so a timer still pending when the key-up comes first is
    // dropped with the loop.
    QTimer::singleShot(kArrivalTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    app->removeEventFilter(&watcher);
}

}  // namespace platform
