// The simulated pointer: placements print `pointer X Y` and, like the real
// desktop, give the window a mouse move; synthesised buttons print
// `button B down|up` and press or release at the pointer.
#pragma once

#include "platform/api/pointer.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimPointer final : public Pointer {
  public:
    SimPointer(Transcript& transcript, SimDesktop& desktop)
        : transcript_(transcript), desktop_(desktop) {}

    void setPosition(int screenX, int screenY) override;
    Point position() const override { return desktop_.pointer(); }
    Point screenSize() const override {
        return Point{SimDesktop::kScreenWidth, SimDesktop::kScreenHeight};
    }
    void buttonEvent(MouseButton button, bool down) override;

  private:
    Transcript& transcript_;
    SimDesktop& desktop_;
};

}  // namespace platform
