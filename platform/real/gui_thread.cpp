/*
 * Wraps Qt's queued invocation in a callable that hands work to the application object's thread.
 */
#include "platform/real/gui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform {

PostToGuiThread qtGuiThreadPoster() {
    return [](std::function<void()> work) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        // Queued even for a caller already on that thread, so the work never runs inside the post
        // itself.
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    };
}

}  // namespace platform
