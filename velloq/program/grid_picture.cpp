/*
 * Paints the title and the tile grid straight from the game state, which it only reads. paintGrid
 * works out the size of one tile from the window's area and hands it as a TileScale to three
 * passes: tiles first, then the selves, then the characters, so that later passes draw over
 * earlier ones. The passes share one painter, and the font, render hints and empty brush set early
 * on stay in force for those that follow.
 */
#include "velloq/program/grid_picture.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRectF>

namespace velloq {

namespace {

constexpr double kSelfRadius = 10;
constexpr double kLabelHeight = 11;  // pixels of the labels' font

// An invalid colour means that the tile gets no fill, only its outline; paintTiles tests for it
// before filling.
QColor tileColour(int code) {
    switch (code) {
        case kWall:
            return QColor(50, 50, 50);
        case kOpenDoor:
            return QColor(200, 200, 200);
        case kClosedDoor:
            return QColor(50, 0, 20);
        case kComputer:
            return QColor(150, 50, 150);
        case kSwitch:
            return QColor(50, 150, 50);
        default:
            return QColor();
    }
}

// The circle around a character: its size tells what it is doing.
double npcRadius(int state) {
    switch (state) {
        case kAlive:
            return 8;
        case kAiming:
            return 11;
        case kJustFired:
            return 5;
        default:
            return 0;
    }
}

const char* facingArrow(int facing) {
    switch (facing) {
        case kUp:
            return "^";
        case kDown:
            return "v";
        case kLeft:
            return "<";
        case kRight:
            return ">";
        default:
            return "";
    }
}

// Turns tile numbers, which start at 1, into pixels. With tiles of 20 by 20, tile (3, 1) has its
// box at (40, 0), 19 wide and high, its centre at (50, 10), and its label for a part of 2.5 at
// (48, 8).
struct TileScale {
    double tw, th;
    QRectF box(int x, int y) const {
        // The box runs to one pixel short of the next tile's corner.
        return QRectF((x - 1) * tw, (y - 1) * th, tw - 1, th - 1);
    }
    QPointF centre(int x, int y) const { return {(x - 0.5) * tw, (y - 0.5) * th}; }
    // A label's top-left corner at 1/`part` of the tile across and down.
    QPointF labelAt(int x, int y, double part) const {
        return {(x - 1) * tw + tw / part, (y - 1) * th + th / part};
    }
};

// The text box has a fixed size, so a label may run past a small tile. The text takes the pen's
// colour, the same as the circle drawn before it.
void drawLabel(QPainter& painter, const QPointF& topLeft, const QString& text) {
    painter.drawText(QRectF(topLeft, QSizeF(200, 40)), Qt::AlignLeft | Qt::AlignTop, text);
}

void paintTiles(QPainter& painter, const TileScale& scale, const State& s) {
    const MapGrid& m = s.map;
    for (int x = 1; x <= m.mapw; ++x) {
        for (int y = 1; y <= m.maph; ++y) {
            const QRectF box = scale.box(x, y);
            const int code = m.tiles[x][y];
            if (code != kFloor && tileColour(code).isValid()) {
                // The added pixel closes the gap that box leaves, so that filled neighbours meet
                // without a seam.
                painter.fillRect(box.adjusted(0, 0, 1, 1), tileColour(code));
            }
            const bool cursor = x == s.cursor.cursorx && y == s.cursor.cursory;
            // A pen of width 0 is Qt's cosmetic pen, one pixel wide at any scale.
            painter.setPen(QPen(cursor ? QColor(0, 255, 0) : QColor(Qt::black), 0));
            // The circles of the later passes rely on this too: they set no brush of their own and
            // would otherwise be filled.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
    }
}

void paintSelves(QPainter& painter, const TileScale& scale, const State& s) {
    const SelfTimelines& sv = s.selves;
    const int t = s.clock.tick;
    // Selves are numbered from 0, and selfcount is the last index, not a count. That last one is
    // the current self, drawn in black; the earlier ones are grey.
    for (int i = 0; i <= sv.selfcount; ++i) {
        if (sv.selfact[t][i] == kAbsent) continue;
        const int x = sv.selfx[t][i];
        const int y = sv.selfy[t][i];
        const QColor colour = i == sv.selfcount ? QColor(Qt::black) : QColor(200, 200, 200);
        painter.setPen(QPen(colour, 0));
        painter.drawEllipse(scale.centre(x, y), kSelfRadius, kSelfRadius);
        drawLabel(painter, scale.labelAt(x, y, 3), QString::number(i));
    }
}

void paintCharacters(QPainter& painter, const TileScale& scale, const State& s) {
    const NpcTimelines& n = s.npcs;
    const int t = s.clock.tick;
    for (int i = 1; i <= n.npccount; ++i) {
        // Characters are numbered from 1, and their tables take the character first and the tick
        // second, the reverse of the selves' tables.
        const int state = n.npcstate[i][t];
        if (state <= kNoNpc) continue;
        const int x = n.npcx[i][t];
        const int y = n.npcy[i][t];
        const bool dead = state == kDead;
        painter.setPen(QPen(dead ? QColor(255, 200, 200) : QColor(255, 0, 0), 0));
        // A dead character has radius 0, so it gets no circle, only the pale letter D.
        if (const double r = npcRadius(state); r > 0) {
            painter.drawEllipse(scale.centre(x, y), r, r);
        }
        drawLabel(painter, scale.labelAt(x, y, 2.5), dead ? "D" : facingArrow(n.npcface[i][t]));
    }
}

}  // namespace

void paintTitle(QPainter& painter) {
    const QRectF frame(0, 0, kTitleWidth, kTitleHeight);
    painter.fillRect(frame, QColor(20, 20, 60));
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(230, 230, 255));
    // The frame is 92 pixels high: the name is centred between 4 and 64, and the smaller line
    // below it between 60 and 86.
    painter.drawText(frame.adjusted(12, 4, -12, -28), Qt::AlignLeft | Qt::AlignVCenter, "Velloq");
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(frame.adjusted(14, 60, -12, -6), Qt::AlignLeft | Qt::AlignVCenter,
                     "Brelin's time-travel puzzle");
}

void paintGrid(QPainter& painter, const QSizeF& area, const State& s) {
    // The size tests also keep the divisions below from dividing by zero.
    if (s.flow.mission == 0 || s.map.mapw < 1 || s.map.maph < 1) return;
    const TileScale scale{area.width() / s.map.mapw, area.height() / s.map.maph};
    QFont font("DejaVu Sans");
    font.setPixelSize(static_cast<int>(kLabelHeight));
    // The save and restore pair keeps the grid's font, pen, brush and hints from reaching whatever
    // the caller paints next.
    painter.save();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    paintTiles(painter, scale, s);
    paintSelves(painter, scale, s);
    paintCharacters(painter, scale, s);
    painter.restore();
}

void paintWindow(QPainter& painter, const QSizeF& area, const State& s, bool titleShown) {
    if (titleShown) paintTitle(painter);
    paintGrid(painter, area, s);
}

}  // namespace velloq
