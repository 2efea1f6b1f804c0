#include "platform/qt/reader_presence_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace platform {

void awaitReaderPresence(ReaderPresence& presence, int boundMs) {
    QEventLoop waiting;
    QTimer::singleShot(boundMs, &waiting, &QEventLoop::quit);
    // The answer may come on another thread: the quit is posted to this one.
    presence.whenSettled([&waiting] {
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    presence.whenSettled(nullptr);
}

}  // namespace platform
