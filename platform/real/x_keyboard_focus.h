// Where the X server has the keyboard focus at this very moment, for a text
// due in the program's own turn. Qt learns of a focus that left only after a
// pause, and never counts itself active when the focus is PointerRoot (no
// window manager, or focus following the pointer) although keys reach it.
#pragma once

#include <optional>

namespace platform {

// Whether no other client's window holds the keyboard focus: it is one of
// the program's own windows (or inside one), PointerRoot or None. nullopt
// when the application is not on X or the server gives no answer. One round
// trip to the display, a few more only when the focus is not the program's.
// Needs the QGuiApplication.
std::optional<bool> xKeyboardFocusIsOurs();

}  // namespace platform
