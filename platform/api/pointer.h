// The mouse pointer: placement at screen coordinates, reading it back, and
// synthesised button presses.
#pragma once

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
};

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

class Pointer {
public:
    virtual ~Pointer() = default;
    // Places the pointer; the window then gets the mouse-move event the
    // desktop produces for it.
    virtual void setPosition(int screenX, int screenY) = 0;
    virtual Point position() const = 0;
    virtual Point screenSize() const = 0;
    virtual void buttonEvent(MouseButton button, bool down) = 0;
};

}  // namespace platform
