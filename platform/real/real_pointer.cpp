/*
 * Drives the pointer over its own Xlib connection: moves are warps in root window coordinates,
 * reads are queries, and button events go through XTest. The constructor opens the connection and
 * asks once for XTest; the other methods check for the display before using it. Requests without a
 * reply are flushed, since Xlib would otherwise hold them in its buffer.
 */
#include "platform/real/real_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform {

namespace {

unsigned int xButton(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return Button1;
        case MouseButton::Middle:
            return Button2;
        case MouseButton::Right:
            return Button3;
    }
    // Reached only by a value outside the cases above, which counts as the left button.
    return Button1;
}

}  // namespace

RealPointer::RealPointer() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    int eventBase, errorBase, major, minor;
    hasXTest_ = XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor);
}

RealPointer::~RealPointer() {
    if (display_) XCloseDisplay(display_);
}

void RealPointer::setPosition(int screenX, int screenY) {
    if (!display_) return;
    // A warp moves the pointer as the hardware would, so the window under it
    // receives the motion event the desktop produces for a real movement.
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, screenX, screenY);
    XFlush(display_);
}

Point RealPointer::position() const {
    if (!display_) return {};
    Window root, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned int mask;
    // Waits for the server's reply, so a warp sent earlier on this connection has already been
    // carried out.
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX,
                  &winY, &mask);
    return {rootX, rootY};
}

Point RealPointer::screenSize() const {
    if (!display_) return {};
    const int screen = DefaultScreen(display_);
    // Read from what Xlib keeps about the connection, without a round trip to the server.
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

void RealPointer::buttonEvent(MouseButton button, bool down) {
    if (!display_ || !hasXTest_) return;
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is made without
    // delay.
    XTestFakeButtonEvent(display_, xButton(button), down ? True : False, CurrentTime);
    XFlush(display_);
}

}  // namespace platform
