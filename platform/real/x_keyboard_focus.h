// Where the X server has the keyboard focus at this very moment, for a text
// due in the program's own turn. Qt learns of a focus that left only after a
// pause, and never counts itself active when the focus is PointerRoot (no
// window manager, or focus following the pointer) although keys reach it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <memory>
#include <optional>

namespace platform {

// Whether no other client's window holds the keyboard focus: it is one of
// the program's own windows (or inside one), PointerRoot or None; and, once
// watchKeyboardGrabs() runs, no other client has grabbed the keyboard away
// from it, or let it go within the last moment (a window manager passes the
// focus on just after). nullopt when the application is not on X or the server gives no
// answer. One round trip to the display, a few more only when the focus is
// not the program's. Needs the QGuiApplication.
std::optional<bool> xKeyboardFocusIsOurs();

// A window manager's switcher (Alt+Tab) grabs the keyboard while it is open:
// X tells the focused window the focus left, and as the grab ends gives it
// back for an instant before the window manager moves it on. Qt takes the
// two for a deactivation and an activation, which a screen reader reads in
// the window the player went to. While the returned watch lives, another
// client's grab leaves the window active for Qt (the focus really leaving
// deactivates it) while the keyboard counts as away (xKeyboardFocusIsOurs).
// Needs the QGuiApplication, which must outlive the watch.
std::unique_ptr<QAbstractNativeEventFilter> watchKeyboardGrabs();

}  // namespace platform
