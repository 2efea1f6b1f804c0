// The picture a sighted companion sees: the title picture, and during a
// mission the tile grid with the selves and characters of the current tick.
// The game is played by ear; nothing here is needed to play it.
#pragma once

#include <QSizeF>

#include "velloq/engine/state.h"

class QPainter;

namespace velloq {

// The title picture's size in pixels.
inline constexpr int kTitleWidth = 385;
inline constexpr int kTitleHeight = 92;

// The title picture at the window's top-left corner.
void paintTitle(QPainter& painter);

// The grid of the current tick over `area` (the window's inner size); tiles
// need not be square. Nothing is painted while no mission runs.
void paintGrid(QPainter& painter, const QSizeF& area, const State& s);

// The whole window: the title picture (unless the editor cleared it), then
// the grid over it, so that the title shows through the unfilled floor tiles.
void paintWindow(QPainter& painter, const QSizeF& area, const State& s, bool titleShown);

}  // namespace velloq
