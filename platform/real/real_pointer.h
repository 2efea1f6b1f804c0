// The mouse pointer on an X display: placement by warping, reading back by
// query, and button presses synthesised through XTest. Without a display (or
// without XTest for the buttons) every call is a harmless no-op.
#pragma once

#include "platform/api/pointer.h"

typedef struct _XDisplay Display;

namespace platform {

class RealPointer : public Pointer {
  public:
    // Opens its own connection to the display named by DISPLAY.
    RealPointer();
    ~RealPointer() override;
    RealPointer(const RealPointer&) = delete;
    RealPointer& operator=(const RealPointer&) = delete;

    bool hasDisplay() const { return display_ != nullptr; }

    void setPosition(int screenX, int screenY) override;
    Point position() const override;
    Point screenSize() const override;  // 0 x 0 without a display
    void buttonEvent(MouseButton button, bool down) override;

  private:
    Display* display_ = nullptr;
    bool hasXTest_ = false;
};

}  // namespace platform
