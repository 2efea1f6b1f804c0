/*
 * Holds the state of the simulated desktop and calls the window's handlers when it changes. Input
 * methods update the state before they call a handler, so a handler that asks sees the new state.
 * The program's requests are posted to the event loop and go through the same state later, except
 * that a placed pointer moves at once and only its event waits. With no window set, the state
 * still follows the input.
 */
#include "platform/sim/sim_desktop.h"

#include <algorithm>

namespace platform {

void SimDesktop::setWindow(ProgramWindow* window) {
    window_ = window;
    if (window_) window_->setDirectInput(true);
}

void SimDesktop::start() {
    if (!window_) return;
    window_->deliverLoad();
    // Loading may already end the program; its window is then never shown or activated.
    if (window_->scheduler().ended()) return;
    window_->resize(kScreenWidth, kScreenHeight);
    window_->show();
    window_->deliverResize();
    active_ = true;
    window_->deliverActivate();
}

void SimDesktop::keyDown(int keyCode, int shift) {
    // Kept for the mouse events, which report the held modifiers; the key handler gets the
    // caller's own shift value.
    heldModifiers_ |= modifierBitOf(keyCode);
    if (window_) window_->deliverKeyDown(keyCode, shift);
}

void SimDesktop::keyUp(int keyCode, int shift) {
    heldModifiers_ &= ~modifierBitOf(keyCode);
    if (window_) window_->deliverKeyUp(keyCode, shift);
}

void SimDesktop::moveTo(int x, int y) {
    pointer_ = clampToScreen(x, y);
    if (window_) window_->deliverMouseMove(buttons_, mouseShift(), pointer_.x, pointer_.y);
}

void SimDesktop::buttonDown(int button) {
    // Buttons are bits: pressing 2 while 1 is held makes the set 3, which moves report, while the
    // press itself reports only 2.
    buttons_ |= button;
    if (window_) window_->deliverMouseDown(button, mouseShift(), pointer_.x, pointer_.y);
}

void SimDesktop::buttonUp(int button) {
    buttons_ &= ~button;
    if (window_) window_->deliverMouseUp(button, mouseShift(), pointer_.x, pointer_.y);
}

void SimDesktop::doubleClick() {
    // The second press holds button 1 again, until the buttonUp that ends the double click.
    buttons_ |= 1;
    if (window_) window_->deliverDblClick();
}

void SimDesktop::drop(const std::string& control, const std::vector<std::string>& files) {
    if (window_) window_->deliverDrop(control, files);
}

void SimDesktop::focusOut() {
    if (!active_) return;
    active_ = false;
    if (window_) window_->deliverDeactivate();
}

void SimDesktop::focusIn() {
    // Activating a minimized window restores it first.
    if (minimized_) {
        // restore() clears minimized_ before it calls focusIn() back, so the two don't call each
        // other endlessly, and the activation is delivered there.
        restore();
        return;
    }
    if (active_) return;
    active_ = true;
    if (window_) window_->deliverActivate();
}

void SimDesktop::minimize() {
    if (minimized_) return;
    minimized_ = true;
    if (window_) window_->deliverResize();
    if (active_) {
        active_ = false;
        if (window_) window_->deliverDeactivate();
    }
}

void SimDesktop::restore() {
    if (!minimized_) return;
    minimized_ = false;
    if (window_) window_->deliverResize();
    focusIn();
}

void SimDesktop::resize(int width, int height) {
    if (!window_) return;
    window_->resize(width, height);
    window_->deliverResize();
}

void SimDesktop::placePointer(int x, int y) {
    const Point to = clampToScreen(x, y);
    if (to.x == pointer_.x && to.y == pointer_.y) return;
    pointer_ = to;
    // The event carries the position of this request even if the pointer has moved on since, but
    // the buttons and modifiers held at delivery.
    loop_.post([this, to] {
        if (window_) window_->deliverMouseMove(buttons_, mouseShift(), to.x, to.y);
    });
}

void SimDesktop::requestMinimize() {
    loop_.post([this] { minimize(); });
}

void SimDesktop::requestRestore() {
    // Activating a minimized window restores it first.
    loop_.post([this] { focusIn(); });
}

void SimDesktop::requestButton(int button, bool down) {
    loop_.post([this, button, down] { down ? buttonDown(button) : buttonUp(button); });
}

Point SimDesktop::clampToScreen(int x, int y) {
    // The last pixel is one less than the size: x = 1024 becomes 1023, and -5 becomes 0.
    return Point{std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)};
}

}  // namespace platform
