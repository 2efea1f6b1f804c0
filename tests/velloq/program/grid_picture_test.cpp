// The grid picture rendered offscreen: tile colours, the cursor's outline,
// the current self, a living and a dead character.
#include "velloq/program/grid_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "tests/platform/qt_app.h"

namespace velloq {
namespace {

// Five columns and two rows of 100 x 100 pixels.
class GridPictureTest : public ::testing::Test, platform::test::WithQtApp {
  protected:
    GridPictureTest() : s(std::make_unique<State>()), image(500, 200, QImage::Format_RGB32) {
        s->flow.mission = 1;
        s->map.mapw = 5;
        s->map.maph = 2;
        const int top[] = {kWall, kOpenDoor, kClosedDoor, kComputer, kSwitch};
        for (int x = 1; x <= 5; ++x) s->map.tiles[x][1] = top[x - 1];
        s->cursor = {2, 2};
        // The current self, alone, on (3, 2).
        s->selves.selfcount = 0;
        s->selves.selfact[0][0] = kStandStill;
        s->selves.selfx[0][0] = 3;
        s->selves.selfy[0][0] = 2;
        // A living guard facing left on (4, 2), a dead one on (5, 2).
        placeCharacter(1, kAlive, 4);
        placeCharacter(2, kDead, 5);
    }

    void placeCharacter(int i, int state, int x) {
        NpcTimelines& n = s->npcs;
        n.npccount = std::max(n.npccount, i);
        n.npcstate[i][0] = state;
        n.npcx[i][0] = n.npcgox[i][0] = x;
        n.npcy[i][0] = n.npcgoy[i][0] = 2;
        n.npcface[i][0] = kLeft;
    }

    void render() {
        image.fill(Qt::white);
        QPainter painter(&image);
        paintGrid(painter, QSizeF(500, 200), *s);
    }

    QColor at(int x, int y) const { return image.pixelColor(x, y); }

    // Whether some pixel of the tile's box has this colour.
    bool tileHas(int tx, int ty, const QColor& colour) const {
        for (int y = (ty - 1) * 100 + 1; y < ty * 100 - 1; ++y) {
            for (int x = (tx - 1) * 100 + 1; x < tx * 100 - 1; ++x) {
                if (at(x, y) == colour) return true;
            }
        }
        return false;
    }

    // Labels are text, whose edges the font engine may soften.
    bool tileHasPaleRed(int tx, int ty) const {
        for (int y = (ty - 1) * 100 + 1; y < ty * 100 - 1; ++y) {
            for (int x = (tx - 1) * 100 + 1; x < tx * 100 - 1; ++x) {
                const QColor c = at(x, y);
                if (c.red() == 255 && c.green() == c.blue() && c.green() >= 195 && c.green() <= 215)
                    return true;
            }
        }
        return false;
    }

    std::unique_ptr<State> s;
    QImage image;
};

TEST_F(GridPictureTest, TilesTakeTheColourOfTheirCode) {
    render();
    EXPECT_EQ(at(50, 50), QColor(50, 50, 50));
    EXPECT_EQ(at(150, 50), QColor(200, 200, 200));
    EXPECT_EQ(at(250, 50), QColor(50, 0, 20));
    EXPECT_EQ(at(350, 50), QColor(150, 50, 150));
    EXPECT_EQ(at(450, 50), QColor(50, 150, 50));
    EXPECT_EQ(at(50, 150), QColor(Qt::white));  // floor is left unfilled
}

TEST_F(GridPictureTest, CursorTileIsOutlinedInGreenAndOthersInBlack) {
    render();
    EXPECT_EQ(at(100, 150), QColor(0, 255, 0));
    EXPECT_EQ(at(199, 150), QColor(0, 255, 0));
    EXPECT_EQ(at(150, 100), QColor(0, 255, 0));
    EXPECT_EQ(at(0, 150), QColor(Qt::black));
    EXPECT_EQ(at(99, 150), QColor(Qt::black));
}

TEST_F(GridPictureTest, SelfAndCharactersAreCircledByWhatTheyDo) {
    render();
    // The current self: a black circle of radius 10 and its number.
    EXPECT_EQ(at(260, 150), QColor(Qt::black));
    // The living guard: a red circle of radius 8 and its facing arrow.
    EXPECT_EQ(at(358, 150), QColor(255, 0, 0));
    EXPECT_EQ(at(342, 150), QColor(255, 0, 0));
    // The dead one: no circle at all, a pale "D".
    EXPECT_FALSE(tileHas(5, 2, QColor(255, 0, 0)));
    EXPECT_EQ(at(458, 150), QColor(Qt::white));
    EXPECT_EQ(at(461, 150), QColor(Qt::white));
    EXPECT_EQ(at(455, 150), QColor(Qt::white));
    EXPECT_TRUE(tileHasPaleRed(5, 2));
}

TEST_F(GridPictureTest, AimingCharacterHasTheWidestCircle) {
    s->npcs.npcstate[1][0] = kAiming;
    render();
    EXPECT_EQ(at(361, 150), QColor(255, 0, 0));
    EXPECT_NE(at(358, 150), QColor(255, 0, 0));
}

TEST_F(GridPictureTest, TheTitleShowsThroughTheUnfilledFloorDuringAMission) {
    s->map.tiles[1][1] = kFloor;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintWindow(painter, QSizeF(500, 200), *s, true);
    }
    const QColor title(20, 20, 60);
    EXPECT_EQ(at(5, 90), title);                               // the floor tile under the title
    EXPECT_EQ(at(150, 90), QColor(200, 200, 200));             // a filled tile covers it
    EXPECT_EQ(at(0, 50), QColor(Qt::black));                   // and the grid lines lie over it
    EXPECT_EQ(at(kTitleWidth + 5, 50), QColor(150, 50, 150));  // beside it, the tile alone
}

TEST_F(GridPictureTest, NothingIsPaintedWithoutAMission) {
    s->flow.mission = 0;
    render();
    EXPECT_EQ(at(50, 50), QColor(Qt::white));
    EXPECT_EQ(at(100, 150), QColor(Qt::white));
}

}  // namespace
}  // namespace velloq
