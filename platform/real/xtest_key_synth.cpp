/*
 * Types a chord of virtual-key codes by sending fake key events to the X server. A chord's codes
 * become key symbols, then keycodes of the current keyboard; the own-key filter is told of them
 * before the presses and releases go out. The display connection is opened by the first chord that
 * needs it and kept until destruction.
 */
#include "platform/real/xtest_key_synth.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

#include "platform/api/keys.h"
#include "platform/real/own_key_filter.h"

namespace platform {

unsigned long keySymbolOf(int keyCode) {
    // Letters give the lower-case symbols: kA + 19 becomes XK_a + 19, which is XK_t. A capital
    // needs kShift as a key of its own in the chord.
    if (keyCode >= keys::kA && keyCode <= keys::kZ) return XK_a + (keyCode - keys::kA);
    if (keyCode >= keys::kDigit0 && keyCode <= keys::kDigit9)
        return XK_0 + (keyCode - keys::kDigit0);
    if (keyCode >= keys::kF1 && keyCode <= keys::kF12) return XK_F1 + (keyCode - keys::kF1);
    switch (keyCode) {
        case keys::kBackspace:
            return XK_BackSpace;
        case keys::kTab:
            return XK_Tab;
        case keys::kEnter:
            return XK_Return;
        case keys::kShift:
            return XK_Shift_L;
        case keys::kCtrl:
            return XK_Control_L;
        case keys::kAlt:
            return XK_Alt_L;
        case keys::kEscape:
            return XK_Escape;
        case keys::kSpace:
            return XK_space;
        case keys::kPageUp:
            return XK_Prior;
        case keys::kPageDown:
            return XK_Next;
        case keys::kEnd:
            return XK_End;
        case keys::kHome:
            return XK_Home;
        case keys::kLeft:
            return XK_Left;
        case keys::kUp:
            return XK_Up;
        case keys::kRight:
            return XK_Right;
        case keys::kDown:
            return XK_Down;
        case keys::kInsert:
            return XK_Insert;
        case keys::kDelete:
            return XK_Delete;
        default:
            return 0;
    }
}

XTestKeySynth::~XTestKeySynth() {
    if (display_) XCloseDisplay(display_);
}

bool XTestKeySynth::open() {
    // Only one attempt is made: after a failure, later calls return false without trying the
    // display again.
    if (opened_) return display_ != nullptr;
    opened_ = true;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    int eventBase, errorBase, major, minor;
    // Clearing the pointer marks the failure for later calls and keeps the destructor from closing
    // the display twice.
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    return display_ != nullptr;
}

bool XTestKeySynth::sendChord(const std::initializer_list<int>& keyCodes) {
    if (keyCodes.size() == 0 || !window_.isActive() || !open()) return false;
    std::vector<unsigned int> keys;
    for (int code : keyCodes) {
        const unsigned long symbol = keySymbolOf(code);
        const KeyCode key = symbol ? XKeysymToKeycode(display_, symbol) : 0;
        // Every code is resolved before anything is sent, so one without a symbol or key leaves no
        // chord half typed.
        if (key == 0) return false;
        keys.push_back(key);
    }
    // Expected before they are typed: they may arrive as soon as they are sent.
    expectOwnKeys(keys);
    // Keys go down in the order given, so modifiers must come first in the list to be held when
    // the last key is pressed.
    for (unsigned int key : keys) XTestFakeKeyEvent(display_, key, True, CurrentTime);
    for (unsigned int key : keys) XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XSync(display_, False);
    return true;
}

}  // namespace platform
