// What the game needs of its window beyond the platform services: where the
// window stands on the screen (strokes re-centre the pointer there) and its
// drawing, which shows sighted onlookers the beacon's path.
#pragma once

namespace ombrisa {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class GameWindow {
  public:
    virtual ~GameWindow() = default;
    // Where the window stands on the screen, in screen pixels; strokes put the
    // pointer back at its centre.
    virtual ScreenRect outerRect() const = 0;
    virtual void clearDrawing() = 0;
    virtual void drawCircle(double x, double y, double radius) = 0;
};

}  // namespace ombrisa
