// The map view as drawing calls: tiles, cursor frame, path arrows, tower
// boxes and monster discs, recorded by a painter that draws nothing.
#include "turvane/engine/visual_map.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace turvane {
namespace {

using ::testing::ElementsAre;

// A colour becomes a single word such as 0,255,0, with no blanks inside, so a recorded call can be
// split and searched by its blanks.
std::string rgb(Rgb c) {
    std::ostringstream out;
    out << c.r << "," << c.g << "," << c.b;
    return out.str();
}

// Numbers go through a plain ostringstream, so a whole double prints without a decimal point
// (100.0 as 100) and 112.5 stays 112.5. The expected strings in the tests depend on that format.
class RecordingPainter : public MapPainter {
  public:
    std::vector<std::string> calls;
    void fillRect(double x0, double y0, double x1, double y1, Rgb c) override {
        add() << "fill " << x0 << " " << y0 << " " << x1 << " " << y1 << " " << rgb(c);
    }
    void outlineRect(double x0, double y0, double x1, double y1, Rgb c, int width) override {
        add() << "frame " << x0 << " " << y0 << " " << x1 << " " << y1 << " " << rgb(c) << " w"
              << width;
    }
    void text(double x, double y, double size, Rgb c, std::string_view t) override {
        add() << "text " << x << " " << y << " " << size << " " << rgb(c) << " " << t;
    }
    void disc(double cx, double cy, double r, Rgb c) override {
        add() << "disc " << cx << " " << cy << " " << r << " " << rgb(c);
    }

  private:
    // Gathers the text of one call and files it when it is destroyed. The temporary made by add()
    // lives until the end of the full statement, so everything streamed after add() is in the
    // string before it is pushed.
    struct Line {
        std::vector<std::string>& calls;
        std::ostringstream out;
        ~Line() { calls.push_back(out.str()); }
        template <typename T>
        Line& operator<<(const T& v) {
            out << v;
            return *this;
        }
    };
    // The returned Line is built directly in the caller's temporary, with no copy, so its
    // destructor runs once and each painter call leaves exactly one entry.
    Line add() { return Line{calls, {}}; }
};

class VisualMapTest : public ::testing::Test {
  protected:
    // With 12 by 12 tiles, a view of 1200 by 900 gives tiles of 100 by 75. Most expected
    // coordinates below are worked out from that.
    VisualMapTest() {
        state.map.mapwidth = 12;
        state.map.mapheight = 12;
        state.cursor.cursorx = 0;  // off the map unless a test puts it there
    }
    GameState state;
    RecordingPainter painter;
    // The constructor value is the text size in force before any arrow is drawn; it returns as
    // 8.25 in the start-size test.
    MapView view{8.25};
};

TEST_F(VisualMapTest, NothingIsDrawnBeforeTheFirstMap) {
    // A width of 0 means that no map is loaded. The tile width must stay 0 too, so drawscreen has
    // to return before it works out any tile size.
    state.map.mapwidth = 0;
    view.drawscreen(state, painter, 1200, 900);
    EXPECT_TRUE(painter.calls.empty());
    EXPECT_EQ(state.map.tilewidth, 0);
}

TEST_F(VisualMapTest, TilesFillTheViewColumnByColumnInTheirColours) {
    state.map.mapwidth = 2;
    state.map.mapheight = 3;
    // The outer index is the column, in the order in which the calls are expected. The view of 200
    // by 300 over 2 by 3 tiles makes each tile 100 by 100.
    const int codes[2][3] = {{tiles::kLand, tiles::kGrass, tiles::kPath},
                             {tiles::kWater, tiles::kEdge, 7}};  // 7: no colour of its own
    // Map coordinates start at 1 while the array starts at 0, hence the shift by one.
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 3; ++y) state.map.tilemap(x, y) = codes[x - 1][y - 1];
    view.drawscreen(state, painter, 200, 300);
    EXPECT_THAT(painter.calls,
                ElementsAre("fill 0 0 100 100 0,0,0", "fill 0 100 100 200 0,255,0",
                            "fill 0 200 100 300 255,0,0", "fill 100 0 200 100 0,0,255",
                            "fill 100 100 200 200 20,20,20",
                            "fill 100 200 200 300 20,20,20"));  // the colour set last
    EXPECT_EQ(state.map.tilewidth, 100);
    EXPECT_EQ(state.map.tileheight, 100);
}

TEST_F(VisualMapTest, PathArrowsAreWrittenAQuarterTileInAtThreeQuartersOfItsHeight) {
    // Tile (3,2) begins at x (3-1)*100 = 200 and y (2-1)*75 = 75. A quarter tile in gives x 225,
    // and three quarters of the height 75 gives the size 56.25. The tile fills are recorded as
    // well, so only a subset is compared.
    state.map.pathdir(3, 2) = dirs::kEast;
    state.map.pathdir(4, 2) = dirs::kNorth;
    view.drawscreen(state, painter, 1200, 900);  // tiles 100 by 75
    EXPECT_THAT(painter.calls, ::testing::IsSupersetOf(
                                   {"text 225 75 56.25 0,0,0 >", "text 325 75 56.25 0,0,0 ^"}));
}

TEST_F(VisualMapTest, CursorFrameThenTowerBoxWithItsLetterInTheLastArrowsSize) {
    state.map.tilemap(2, 2) = tiles::kGrass;
    // This arrow stands in column 1, which is drawn before column 2, so its size 56.25 is already
    // set when the tower at (2,2) writes its letter.
    state.map.pathdir(1, 5) = dirs::kSouth;
    state.cursor.cursorx = 2;
    state.cursor.cursory = 2;
    // Slots count from 1, so both towers are within the count; the second is skipped for its free
    // type alone.
    state.game.towercount = 2;
    state.towers[1] = Tower{.towertype = towers::kRelativity, .towerx = 2, .towery = 2};
    state.towers[2] = Tower{.towertype = towers::kFree, .towerx = 3, .towery = 3};
    view.drawscreen(state, painter, 1200, 900);
    const auto& calls = painter.calls;
    // The grass fill of tile (2,2) is the anchor, and the calls after it are checked by offset,
    // which pins their order. The frame ends one short of the tile's far edges, at 199 and 149.
    auto at = std::find(calls.begin(), calls.end(), "fill 100 75 200 150 0,255,0");
    ASSERT_NE(at, calls.end());
    EXPECT_EQ(*(at + 1), "frame 100 75 199 149 255,255,0 w3");
    EXPECT_EQ(*(at + 2), "fill 100 75 200 150 255,155,155");
    EXPECT_EQ(*(at + 3), "text 100 75 56.25 0,0,0 V");
    EXPECT_EQ(*(at + 4), "fill 100 150 200 225 0,0,0");  // the next tile: nothing more here
    // Counts the black text calls: rfind at position 0 tests for a leading "text", and the blanks
    // around the colour keep it from matching part of another number.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) {
                                return c.find(" 0,0,0 ") != c.npos && c.rfind("text", 0) == 0;
                            }),
              2);  // the arrow and the one standing tower's letter
}

TEST_F(VisualMapTest, TowerLettersUseTheStartSizeUntilAnArrowIsDrawn) {
    state.game.towercount = 1;
    state.towers[1] = Tower{.towertype = towers::kRifle, .towerx = 1, .towery = 1};
    view.drawscreen(state, painter, 1200, 900);
    EXPECT_THAT(painter.calls, ::testing::Contains("text 0 0 8.25 0,0,0 R"));
}

TEST_F(VisualMapTest, MonstersAreDiscsPlacedByTheirProgress) {
    // Tile (2,2) spans x 100 to 200 and y 75 to 150, with its middle at 150, 112.5. Progress is a
    // percentage of the way across from the side of entry: west at 25 gives 200 - 25 = 175. The
    // radius is a quarter of the tile height, 75 / 4 = 18.75.
    const struct {
        int dir;
        double progress;
        const char* disc;
    } cases[] = {
        {dirs::kEast, 0, "disc 100 112.5 18.75 255,0,255"},   // on the tile's west edge
        {dirs::kEast, 50, "disc 150 112.5 18.75 255,0,255"},  // in its middle
        {dirs::kWest, 25, "disc 175 112.5 18.75 255,0,255"},
        {dirs::kNorth, 0, "disc 150 150 18.75 255,0,255"},  // on its south edge
        {dirs::kSouth, 100, "disc 150 150 18.75 255,0,255"},
    };
    for (const auto& c : cases) {
        // The painter keeps its calls across redraws. Monsters come after all the tiles, so the
        // disc is the last call.
        painter.calls.clear();
        state.game.monstercount = 1;
        state.monsters[1] = Monster{.monsterx = 2,
                                    .monstery = 2,
                                    .monsterdir = c.dir,
                                    .monsterprogress = c.progress,
                                    .monsterhp = 5};
        view.drawscreen(state, painter, 1200, 900);
        EXPECT_EQ(painter.calls.back(), c.disc) << "direction " << c.dir;
    }
}

TEST_F(VisualMapTest, DeadMonstersThoseWithoutDirectionAndThoseOfAnEndedWaveAreNotDrawn) {
    // Slot 4 holds a living monster with a direction, but lies beyond the count of 3, so only the
    // count keeps it from being drawn.
    state.game.monstercount = 3;
    state.monsters[1] = Monster{.monsterx = 2, .monstery = 2, .monsterdir = 4, .monsterhp = 0};
    state.monsters[2] = Monster{.monsterx = 2, .monstery = 2, .monsterdir = 0, .monsterhp = 5};
    state.monsters[4] = Monster{.monsterx = 2, .monstery = 2, .monsterdir = 4, .monsterhp = 5};
    view.drawscreen(state, painter, 1200, 900);
    EXPECT_THAT(painter.calls, ::testing::Not(::testing::Contains(::testing::StartsWith("disc"))));
}

TEST_F(VisualMapTest, ResizingChangesTheTileSizeAtTheNextRedraw) {
    view.drawscreen(state, painter, 1200, 900);
    view.drawscreen(state, painter, 600, 600);
    EXPECT_EQ(state.map.tilewidth, 50);
    EXPECT_EQ(state.map.tileheight, 50);
    // The last fill is tile (12,12), which starts at 11 * 50 = 550.
    EXPECT_EQ(painter.calls.back(), "fill 550 550 600 600 0,0,0");
}

}  // namespace
}  // namespace turvane
