#include "platform/real/xtest_key_synth.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

#include "platform/real/own_key_filter.h"

namespace platform {

unsigned long keySymbolOf(int keyCode) {
    if (keyCode >= 'A' && keyCode <= 'Z') return XK_a + (keyCode - 'A');
    if (keyCode >= '0' && keyCode <= '9') return XK_0 + (keyCode - '0');
    if (keyCode >= 112 && keyCode <= 123) return XK_F1 + (keyCode - 112);
    switch (keyCode) {
        case 8:
            return XK_BackSpace;
        case 9:
            return XK_Tab;
        case 13:
            return XK_Return;
        case 16:
            return XK_Shift_L;
        case 17:
            return XK_Control_L;
        case 18:
            return XK_Alt_L;
        case 27:
            return XK_Escape;
        case 32:
            return XK_space;
        case 33:
            return XK_Prior;
        case 34:
            return XK_Next;
        case 35:
            return XK_End;
        case 36:
            return XK_Home;
        case 37:
            return XK_Left;
        case 38:
            return XK_Up;
        case 39:
            return XK_Right;
        case 40:
            return XK_Down;
        case 45:
            return XK_Insert;
        case 46:
            return XK_Delete;
        default:
            return 0;
    }
}

XTestKeySynth::~XTestKeySynth() {
    if (display_) XCloseDisplay(display_);
}

bool XTestKeySynth::open() {
    if (opened_) return display_ != nullptr;
    opened_ = true;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    int eventBase, errorBase, major, minor;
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
        if (key == 0) return false;
        keys.push_back(key);
    }
    // Expected before they are typed: they may arrive as soon as they are sent.
    expectOwnKeys(keys);
    for (unsigned int key : keys) XTestFakeKeyEvent(display_, key, True, CurrentTime);
    for (unsigned int key : keys) XTestFakeKeyEvent(display_, key, False, CurrentTime);
    XSync(display_, False);
    return true;
}

}  // namespace platform
