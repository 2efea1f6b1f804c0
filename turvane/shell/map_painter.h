// The map view painted with Qt: the engine's drawing operations on a
// QPainter, colours and sizes exactly as the engine gives them.
#pragma once

#include <QPainter>

#include "turvane/engine/visual_map.h"

namespace turvane {

class QtMapPainter final : public MapPainter {
  public:
    explicit QtMapPainter(QPainter& painter) : painter_(painter) {}

    void fillRect(double x0, double y0, double x1, double y1, Rgb colour) override;
    void outlineRect(double x0, double y0, double x1, double y1, Rgb colour,
                     int lineWidth) override;
    void text(double x, double y, double pointSize, Rgb colour, std::string_view text) override;
    void disc(double cx, double cy, double radius, Rgb colour) override;

  private:
    QPainter& painter_;
};

}  // namespace turvane
