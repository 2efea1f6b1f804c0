// The map view for sighted onlookers: what to draw for the map, the cursor,
// the towers and the monsters, handed to a painter that the window provides.
// The engine decides every colour, box, disc and text; the painter only draws.
#pragma once

#include <string_view>

#include "turvane/engine/game_state.h"

namespace turvane {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

namespace colours {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kDarkGrey{20, 20, 20};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kMagenta{255, 0, 255};
}  // namespace colours

// The drawing surface. Coordinates are pixels of the window's inner area.
class MapPainter {
  public:
    virtual ~MapPainter() = default;
    // A solid box from corner (x0, y0) to corner (x1, y1).
    virtual void fillRect(double x0, double y0, double x1, double y1, Rgb colour) = 0;
    // A box outline from (x0, y0) to (x1, y1), drawn with a pen lineWidth pixels wide.
    virtual void outlineRect(double x0, double y0, double x1, double y1, Rgb colour,
                             int lineWidth) = 0;
    // A text whose top-left corner is (x, y).
    virtual void text(double x, double y, double pointSize, Rgb colour, std::string_view text) = 0;
    // A filled circle, outline and fill in one colour.
    virtual void disc(double cx, double cy, double radius, Rgb colour) = 0;
};

// The window's drawing settings that survive from one redraw to the next: a
// tile code without a colour reuses the colour set last, and tower letters
// are written in the size of the last path arrow (the window's start size
// until the first arrow has been drawn).
class MapView {
  public:
    explicit MapView(double startFontSize) : fontSize_(startFontSize) {}

    // Paints the whole map view into an inner area of width by height pixels
    // and records the tile size in the map state. Draws nothing before the
    // first map is set up.
    void drawscreen(GameState& state, MapPainter& painter, double width, double height);

  private:
    void drawTile(const GameState& state, MapPainter& painter, int x, int y);
    void drawMonsters(const GameState& state, MapPainter& painter) const;

    Rgb colour_ = colours::kBlack;
    double fontSize_;
    double tw_ = 0, th_ = 0;
};

}  // namespace turvane
