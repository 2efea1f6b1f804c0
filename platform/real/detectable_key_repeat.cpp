#include "platform/real/detectable_key_repeat.h"

#include <QGuiApplication>

// After Qt: Xlib's macros (None, Bool, Status) clash with Qt's names.
#include <X11/XKBlib.h>

namespace platform {

bool useDetectableKeyRepeat() {
    if (!qGuiApp) return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return false;
    // The flag belongs to the connection, and Qt reads its key events through
    // this one.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) == True && supported == True;
}

}  // namespace platform
