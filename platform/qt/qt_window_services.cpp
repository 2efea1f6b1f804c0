#include "platform/qt/qt_window_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

#include "platform/core/plain_text.h"

namespace platform {

namespace {

// A window manager still busy with a minimise just asked for may pass a
// request to activate over: it is made again a few times, a little apart,
// until the window is active (within a second, so a player who goes
// elsewhere on purpose soon after keeps the focus there).
constexpr int kActivateAgainMs = 250;
constexpr int kActivateAttempts = 4;

void activateAgainUnlessActive(const QPointer<QWidget>& window, int attemptsLeft) {
    if (attemptsLeft == 0) return;
    QTimer::singleShot(kActivateAgainMs, window, [window, attemptsLeft] {
        if (!window || window->isActiveWindow()) return;
        window->raise();
        window->activateWindow();
        activateAgainUnlessActive(window, attemptsLeft - 1);
    });
}

// The title a screen reader reads carries the letters speech says: bytes
// that are not UTF-8 (a name from a Latin-1 file) read as Latin-1 in both.
QString titleOf(const std::string& caption) {
    return QString::fromStdString(plainSpeechText(caption));
}

}  // namespace

void QtWindowServices::attach(QWidget* window) {
    window_ = window;
    if (window_) window_->setWindowTitle(titleOf(caption_));
}

void QtWindowServices::setCaption(const std::string& text) {
    caption_ = text;
    if (window_) window_->setWindowTitle(titleOf(text));
}

bool QtWindowServices::isActive() const {
    return window_ && window_->isActiveWindow() && !window_->isMinimized();
}

// Any window of the program's own, its dialogs included, keeps it active.
bool QtWindowServices::applicationActive() const {
    return window_ && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// Qt learns of a focus that left only after a pause (in case it comes
// straight back), and never of a focus at PointerRoot: the window system is
// asked where the keyboard is now, only when a text is due.
bool QtWindowServices::holdsKeyboardNow() const {
    if (!window_ || window_->isMinimized()) return false;
    if (keyboardFocusIsOurs_) {
        if (const std::optional<bool> ours = keyboardFocusIsOurs_()) return *ours;
    }
    return applicationActive();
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
    activateAgainUnlessActive(window_, kActivateAttempts);
}

bool QtWindowServices::isMinimized() const {
    return window_ && window_->isMinimized();
}

}  // namespace platform
