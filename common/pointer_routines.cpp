/*
 * Places and reads the pointer and turns numeric button codes into button events on a
 * platform::Pointer. Clicks are built from the down and up calls, which all pass through one
 * helper that drops unknown codes. Nothing is stored between calls.
 */
#include "common/pointer_routines.h"

#include <optional>

namespace common {

namespace {

// Codes are matched as whole values, not as bits: 3 is not left plus right but gives no button.
std::optional<platform::MouseButton> buttonOf(int code) {
    switch (code) {
        case 1:
            return platform::MouseButton::Left;
        case 2:
            return platform::MouseButton::Right;
        case 4:
            return platform::MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

void press(platform::Pointer& pointer, int code, bool down) {
    if (const auto button = buttonOf(code)) pointer.buttonEvent(*button, down);
}

}  // namespace

void MoveMouseCursor(platform::Pointer& pointer, int X, int Y,
                     const platform::Point* clientOrigin) {
    // With an origin of (100, 50), client point (20, 30) becomes screen point (120, 80).
    if (clientOrigin) {
        X += clientOrigin->x;
        Y += clientOrigin->y;
    }
    pointer.setPosition(X, Y);
}

void getglobalxy(const platform::Pointer& pointer, int& tempa, int& tempb) {
    const platform::Point at = pointer.position();
    tempa = at.x;
    tempb = at.y;
}

void MouseButtonDown(platform::Pointer& pointer, int button) {
    press(pointer, button, true);
}

void MouseButtonUp(platform::Pointer& pointer, int button) {
    press(pointer, button, false);
}

void MouseButtonClick(platform::Pointer& pointer, int button) {
    MouseButtonDown(pointer, button);
    MouseButtonUp(pointer, button);
}

// Sends down, up, down, up with no pause in between.
void MouseButtonDoubleClick(platform::Pointer& pointer, int button) {
    MouseButtonClick(pointer, button);
    MouseButtonClick(pointer, button);
}

}  // namespace common
