#include "platform/qt/active_window_repair.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

QWidget* visibleWidgetOf(const QWindow* window) {
    if (!window) return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowHandle() == window) return widget;
    }
    return nullptr;
}

// Armed by a closing dialog until the focus is back in the program; it then
// looks at every focus change and every popup that closes, each after Qt
// has handled it.
class ActiveWindowRepair final : public QObject {
  public:
    // One for the application, gone with it.
    static ActiveWindowRepair& instance() {
        static QPointer<ActiveWindowRepair> repair;
        if (!repair) repair = new ActiveWindowRepair(qApp);
        return *repair;
    }

    void arm() {
        if (!armed_) qApp->installEventFilter(this);
        armed_ = true;
        checkSoon();
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Hide && object->isWidgetType() &&
            static_cast<QWidget*>(object)->windowType() == Qt::Popup)
            checkSoon();
        return false;
    }

  private:
    explicit ActiveWindowRepair(QObject* parent) : QObject(parent) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                &ActiveWindowRepair::checkSoon);
    }

    void checkSoon() {
        if (armed_)
            QMetaObject::invokeMethod(this, &ActiveWindowRepair::check, Qt::QueuedConnection);
    }

    void check() {
        if (!armed_ || QApplication::activePopupWidget()) return;
        QWidget* holder = visibleWidgetOf(QGuiApplication::focusWindow());
        if (!holder) return;  // the focus is not back in the program yet
        armed_ = false;
        qApp->removeEventFilter(this);
        // The window manager has given the focus back and Qt knows it, but
        // passed the activation over while the popup was open: it is made
        // now, as Qt would have, so the bridge tells the screen reader.
        // (activateWindow() would only ask the window manager for a focus
        // the window already has, and nothing would follow.)
        if (QApplication::activeWindow() != holder) QApplication::setActiveWindow(holder);
    }

    bool armed_ = false;
};

}  // namespace

void reactivateAfterDialog() {
    ActiveWindowRepair::instance().arm();
}

}  // namespace platform
