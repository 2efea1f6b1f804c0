/*
 * Paints a 3 by 3 map into an off-screen image and reads single pixels back. draw() sends the game
 * state through MapView and QtMapPainter, and at() then samples the picture. At 100 pixels a tile,
 * tile (x, y) starts at pixel (100(x - 1), 100(y - 1)), so each sample point can be worked out by
 * hand.
 */
#include "turvane/shell/map_painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include "tests/platform/qt_app.h"

namespace turvane {
namespace {

class MapPainterTest : public ::testing::Test, public platform::test::WithQtApp {
  protected:
    // A 3 by 3 map in a 300 by 300 picture: 100 pixels a tile.
    MapPainterTest() : image(300, 300, QImage::Format_RGB32) {
        // A new QImage has undefined pixels; the white fill is what the test without a map expects
        // to find again.
        image.fill(Qt::white);
        state.map.mapwidth = 3;
        state.map.mapheight = 3;
        state.map.tilemap.fill(tiles::kEdge);
        state.map.tilemap(2, 2) = tiles::kWater;
        state.map.tilemap(3, 2) = tiles::kPath;
        state.map.tilemap(2, 3) = tiles::kGrass;
        state.cursor.cursorx = 1;
        state.cursor.cursory = 1;
    }

    void draw() {
        // The painter ends when draw() returns, before at() reads the image.
        QPainter painter(&image);
        QtMapPainter mapPainter(painter);
        view.drawscreen(state, mapPainter, 300, 300);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    QImage image;
    GameState state;
    MapView view{9};
};

TEST_F(MapPainterTest, TilesCursorTowersAndMonstersInTheirColours) {
    state.game.towercount = 1;
    state.towers[1] = Tower{towers::kFrost, 2, 3};
    state.game.monstercount = 1;
    state.monsters[1].monsterhp = 5;
    state.monsters[1].monsterx = 3;
    state.monsters[1].monstery = 2;
    state.monsters[1].monsterdir = dirs::kEast;
    // Halfway through tile (3,2), whose pixels run from 200 to 299 across and 100 to 199 down,
    // puts the monster near (250,150).
    state.monsters[1].monsterprogress = 50;
    draw();
    EXPECT_EQ(at(150, 150), QColor(0, 0, 255));      // water
    EXPECT_EQ(at(210, 190), QColor(255, 0, 0));      // path, beside the monster
    EXPECT_EQ(at(250, 150), QColor(255, 0, 255));    // the monster, mid-tile
    EXPECT_EQ(at(180, 280), QColor(155, 155, 255));  // the frost tower's box
    EXPECT_EQ(at(1, 1), QColor(255, 255, 0));        // the cursor frame
    EXPECT_EQ(at(50, 50), QColor(20, 20, 20));       // edge inside the frame
    EXPECT_DOUBLE_EQ(state.map.tilewidth, 100);
}

TEST_F(MapPainterTest, NothingIsDrawnBeforeTheFirstMap) {
    state.map.mapwidth = 0;
    draw();
    EXPECT_EQ(at(150, 150), QColor(Qt::white));
}

}  // namespace
}  // namespace turvane
