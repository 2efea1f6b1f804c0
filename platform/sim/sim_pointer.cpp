/*
 * Passes pointer requests to the desktop and records them: a placement logs the position read back
 * afterwards, while a button is logged before the desktop acts.
 */
#include "platform/sim/sim_pointer.h"

#include <string>

namespace platform {

void SimPointer::setPosition(int screenX, int screenY) {
    desktop_.placePointer(screenX, screenY);
    const Point at = desktop_.pointer();
    transcript_.event("pointer " + std::to_string(at.x) + ' ' + std::to_string(at.y));
}

void SimPointer::buttonEvent(MouseButton button, bool down) {
    const int code = static_cast<int>(button);
    transcript_.event("button " + std::to_string(code) + (down ? " down" : " up"));
    desktop_.requestButton(code, down);
}

}  // namespace platform
