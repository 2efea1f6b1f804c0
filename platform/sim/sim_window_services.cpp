/*
 * Logs window requests and forwards them to the desktop or the attached widget, with caption_ kept
 * even while no widget is attached.
 */
#include "platform/sim/sim_window_services.h"

#include <QWidget>

namespace platform {

void SimWindowServices::attach(QWidget* window) {
    window_ = window;
    // A caption set before attaching is applied here, without a second transcript line.
    if (window_) window_->setWindowTitle(QString::fromStdString(caption_));
}

void SimWindowServices::setCaption(const std::string& text) {
    caption_ = text;
    if (window_) window_->setWindowTitle(QString::fromStdString(text));
    transcript_.event("caption " + Transcript::quote(text));
}

void SimWindowServices::minimize() {
    transcript_.event("minimize");
    desktop_.requestMinimize();
}

void SimWindowServices::restore() {
    transcript_.event("restore");
    desktop_.requestRestore();
}

}  // namespace platform
