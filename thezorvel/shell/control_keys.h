// Keys for the editor's controls when the window's events come straight from
// the scenario runner rather than from Qt: a virtual-key code and Shift
// mask become the Qt key event the focused control would have received, so
// text boxes type, buttons press and lists move as they do for a real key.
#pragma once

#include <QKeyEvent>
#include <memory>

namespace thezorvel {

// The Qt key event of a virtual-key code, or null for a key without one here.
std::unique_ptr<QKeyEvent> controlKeyEvent(int KeyCode, int Shift, bool press);

}  // namespace thezorvel
