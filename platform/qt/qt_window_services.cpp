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

bool QtWindowServices::isMinimized() const { return window_ && window_->isMinimized(); }

}  // namespace platform
