#include "platform/qt/qt_window_services.h"

namespace platform {

void QtWindowServices::attach(QWidget* window) {
    window_ = window;
    if (window_) window_->setWindowTitle(QString::fromStdString(caption_));
}

void QtWindowServices::setCaption(const std::string& text) {
    caption_ = text;
    if (window_) window_->setWindowTitle(QString::fromStdString(text));
}

bool QtWindowServices::isActive() const {
    return window_ && window_->isActiveWindow() && !window_->isMinimized();
}

void QtWindowServices::minimize() {
    if (window_) window_->showMinimized();
}

void QtWindowServices::restore() {
    if (!window_) return;
    // Under a window manager a minimised window has lost the keyboard focus:
    // it is asked for back (raised and activated), or the next keys would
    // go to the desktop.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool QtWindowServices::isMinimized() const {
    return window_ && window_->isMinimized();
}

}  // namespace platform
