// The mouse as a relative device over the map: the real pointer stays parked
// at the screen centre and every movement away from it moves the virtual
// mouse, whose place in the mouse area picks the cursor tile, so the same
// hand movement crosses any map. New tiles are spoken, the border bumps back
// with static, a left click describes the tile and a right click repeats its
// coordinates.
#pragma once

#include "platform/api/pointer.h"
#include "turvane/shell/key_services.h"

namespace turvane {

namespace mousebuttons {
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 4;
}  // namespace mousebuttons

// The column (or row) that a virtual mouse coordinate picks in an area from
// `low` to `high` over a map `size` tiles across, border included: 0 to size.
int tileOfMouse(double v, double low, double high, int size);

// Form_MouseMove. The pointer's screen position is read from the pointer
// layer, which reports screen pixels whatever the window's place; parking the
// pointer lets pending events run, and the movement that parking causes is
// handled inside the first run.
class MouseExplorer {
  public:
    void Form_MouseMove(KeyServices& services, platform::Point pointer);

  private:
    // How many movement runs are in progress: only the outermost one lets
    // events run, so a stream of movements never nests deeper than two.
    int depth_ = 0;
};

// Form_MouseDown: only the button counts. Also the Ctrl key's left click.
void Form_MouseDown(KeyServices& services, int Button);

}  // namespace turvane
