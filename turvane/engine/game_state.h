// Turvane's whole game state: the map grids, the running game's counters, the
// tower and monster tables, the menu position, cursor and settings. Plain
// structs per concern; the tables have fixed sizes for the program's life and
// are indexed by the numbers the game rules count by (slot 0 is scratch or
// empty, grids carry row and column 0). A default-constructed GameState is
// the state right after start-up.
#pragma once

#include <array>
#include <cassert>

#include "platform/core/numbers.h"

namespace turvane {

// The numeric operations every game rule uses (whole part, truncation,
// rounding with halves to even, integer division of rounded operands,
// rounding to n decimals).
using platform::Fix;
using platform::Int;
using platform::intDiv;
using platform::roundEven;
using platform::roundTo;

inline constexpr double kVersion = 0.93;

// Table bounds. Grids are indexed 0..21 on both axes; a map covers 1..21.
inline constexpr int kGridCells = 22;
inline constexpr int kMinMapSize = 3;
inline constexpr int kMaxMapSize = 21;
inline constexpr int kMaxTowers = 100;
inline constexpr int kMaxMonsters = 500;
inline constexpr int kSaveSlots = 6;
inline constexpr int kMapCount = 4;

// Ceilings the rules hold their counters and amounts to, and the most the
// slot reader accepts, so that any game play reaches saves and loads again.
inline constexpr int kMostLevel = 1000000;
inline constexpr int kMostHits = 1000000000;  // a tower's shots or kills in one wave
// Interest adds a tenth of the gold every wave without end; gold and score
// stop here, far inside the range of a double, so their texts and the check
// values made of them stay numbers.
inline constexpr double kMostAmount = 1e300;

// The counter one higher, staying at `most` once there.
inline constexpr int countedUp(int counter, int most) {
    return counter < most ? counter + 1 : most;
}

// ---- Code sets -------------------------------------------------------------

namespace tiles {
inline constexpr int kNoGame = -1;  // only in tilemap(0,0): no game set up yet
inline constexpr int kLand = 0;
inline constexpr int kGrass = 1;  // land as well, heard and drawn differently
inline constexpr int kPath = 2;
inline constexpr int kWater = 3;
inline constexpr int kEdge = 4;
inline constexpr bool isLand(int code) {
    return code == kLand || code == kGrass;
}
inline constexpr bool isValid(int code) {
    return code >= kLand && code <= kEdge;
}
}  // namespace tiles

namespace dirs {
inline constexpr int kNone = 0;
inline constexpr int kNorth = 1;  // y - 1
inline constexpr int kSouth = 2;  // y + 1
inline constexpr int kWest = 3;   // x - 1
inline constexpr int kEast = 4;   // x + 1
inline constexpr bool isValid(int d) {
    return d >= kNone && d <= kEast;
}
inline constexpr int dx(int d) {
    return d == kWest ? -1 : d == kEast ? 1 : 0;
}
inline constexpr int dy(int d) {
    return d == kNorth ? -1 : d == kSouth ? 1 : 0;
}
}  // namespace dirs

namespace towers {
inline constexpr int kFree = 0;  // a sold or never used slot
inline constexpr int kRifle = 1;
inline constexpr int kCannon = 2;
inline constexpr int kSniper = 3;
inline constexpr int kMicrowave = 4;
inline constexpr int kFrost = 5;
inline constexpr int kRelativity = 6;
inline constexpr int kTypes = 6;
inline constexpr int kPreview = 0;  // tower slot 0: scratch record for the menus
}  // namespace towers

namespace monsters {
inline constexpr int kOgres = 1;
inline constexpr int kBoars = 2;
inline constexpr int kBeasts = 3;
inline constexpr int kBugs = 4;
inline constexpr int kCentaurs = 5;
inline constexpr int kDragons = 6;
inline constexpr int kGolems = 7;
inline constexpr int kImps = 8;
inline constexpr int kUndead = 9;
inline constexpr int kKinds = 9;
}  // namespace monsters

namespace modes {
inline constexpr int kTraditional = 1;
inline constexpr int kSuddenDeath = 2;
inline constexpr int kFourKings = 3;
inline constexpr int kJackOfAll = 4;
inline constexpr int kSpecialist = 5;
inline constexpr int kApocalypse = 6;
inline constexpr int kCount = 6;
}  // namespace modes

namespace difficulties {
inline constexpr int kEasy = 1;
inline constexpr int kMedium = 2;
inline constexpr int kHard = 3;
inline constexpr int kCount = 3;
}  // namespace difficulties

namespace speeds {
inline constexpr int kSlow = 1;
inline constexpr int kNormal = 2;
inline constexpr int kFast = 3;
inline constexpr int kBlazing = 4;
// Game timer interval in ms for gamespeed 1..4 (index 0 unused).
inline constexpr std::array<int, 5> kTickMs = {100, 180, 100, 40, 10};
}  // namespace speeds

namespace stats {
inline constexpr int kDamage = 1;
inline constexpr int kRange = 2;
inline constexpr int kRateOfFire = 3;
inline constexpr int kValue = 4;
}  // namespace stats

// Values of menustate: -1..3 are in-game modes, 4..10 are menus.
namespace menus {
inline constexpr int kPlaying = -1;
inline constexpr int kBuild = 0;
inline constexpr int kTower = 1;
inline constexpr int kWaveWaiting = 2;
inline constexpr int kUpgrade = 3;
inline constexpr int kMain = 4;
inline constexpr int kDifficulty = 5;
inline constexpr int kSave = 6;
inline constexpr int kLoad = 7;
inline constexpr int kMap = 8;
inline constexpr int kGameMode = 9;
inline constexpr int kTopTen = 10;
inline constexpr bool isInGame(int state) {
    return state >= kPlaying && state <= kUpgrade;
}
}  // namespace menus

// Items of the main menu (menuitem while menustate is menus::kMain).
namespace mainitems {
inline constexpr int kNewGame = 1;
inline constexpr int kSaveGame = 2;
inline constexpr int kLoadGame = 3;
inline constexpr int kTopTen = 4;
inline constexpr int kExit = 5;
}  // namespace mainitems

// ---- Grids -----------------------------------------------------------------

// A 22 by 22 grid addressed as (column x, row y), both 0..21. Indexing outside
// is a programming error; callers that take coordinates from outside data test
// contains() first.
template <typename T>
class Grid {
  public:
    static constexpr bool contains(int x, int y) {
        return x >= 0 && x < kGridCells && y >= 0 && y < kGridCells;
    }
    T& operator()(int x, int y) {
        assert(contains(x, y));
        return cells_[x][y];
    }
    const T& operator()(int x, int y) const {
        assert(contains(x, y));
        return cells_[x][y];
    }
    // The cell's value, or `outside` for coordinates beyond the grid.
    T valueOr(int x, int y, T outside) const { return contains(x, y) ? cells_[x][y] : outside; }
    void fill(T value) {
        for (auto& column : cells_) column.fill(value);
    }
    bool operator==(const Grid&) const = default;

  private:
    std::array<std::array<T, kGridCells>, kGridCells> cells_{};
};

// ---- State per concern -----------------------------------------------------

struct MapState {
    int mapwidth = 0;  // border included; 0 until a map is set up
    int mapheight = 0;
    Grid<int> tilemap = initialTilemap();  // tile codes; (0,0) marks a game present
    // On path tiles, the direction monsters leave by. Every direction leads to
    // a cell inside the grid: the map and slot readers refuse any other.
    Grid<int> pathdir;
    int pathstartx = 0, pathstarty = 0;    // where monsters appear
    int pathendx = 0, pathendy = 0;        // the base
    int nomaploaded = 1;                   // 1 until a map file has been read
    int mapnumber = 0;                     // 1..4 once a game is set up
    double tilewidth = 0, tileheight = 0;  // pixels of one tile in the map view

    // True while cell (x, y) lies on the map (1..mapwidth, 1..mapheight).
    bool onMap(int x, int y) const { return x >= 1 && x <= mapwidth && y >= 1 && y <= mapheight; }
    bool gamePresent() const { return tilemap(0, 0) != tiles::kNoGame; }

    static Grid<int> initialTilemap() {
        Grid<int> grid;
        grid(0, 0) = tiles::kNoGame;
        return grid;
    }
    bool operator==(const MapState&) const = default;
};

struct RunningGame {
    int difficulty = 0;  // difficulties::
    int gamemode = 0;    // modes::
    int level = 0;       // current or last wave; 0 before the first
    double money = 0;
    double lives = 0;
    double score = 0;
    int gameid = 0;           // 1..999999; -1 for a game restored without one
    double waveclock = 0;     // release clock; 0 means no wave is running
    int frozen = 0;           // 1: nothing moves, nothing fires
    int gamefinished = 0;     // 1 after victory or defeat
    double leaddistance = 0;  // hundredths of a tile walked by the leading monster
    int leadx = 0, leady = 0;
    int monstercount = 0;  // monster slots 1..monstercount are this wave's
    int towercount = 0;    // tower slots 1..towercount belong to the game
    bool operator==(const RunningGame&) const = default;
};

// One record of the tower table, fields in record order.
struct Tower {
    int towertype = 0;  // towers::; 0 a free slot
    int towerx = 0, towery = 0;
    double towercooldown = 0;  // ticks until it may fire; may be fractional or negative
    int towertarget = 0;       // monster slot aimed at this tick
    int damagelevel = 0, rangelevel = 0, roflevel = 0;  // upgrade levels 1..5
    double towerdamage = 0, towerrange = 0, towerrof = 0;
    int towershots = 0, towerkills = 0;  // this wave's hits and kills
    bool operator==(const Tower&) const = default;
};

// One record of the monster table, fields in record order.
struct Monster {
    int monsterkind = 0;  // monsters::
    int monsterx = 0, monstery = 0;
    int monsterdir = 0;          // dirs:: it is crossing its tile in
    double monsterprogress = 0;  // percent across the tile
    double monsterhp = 0;        // above 0 means alive
    double monstermaxhp = 0;
    double monsterspeed = 0;  // tiles per minute of game time
    double monsterbasespeed = 0;
    double monsterdistance = 0;  // hundredths of a tile since release
    bool alive() const { return monsterhp > 0; }
    bool operator==(const Monster&) const = default;
};

using TowerTable = std::array<Tower, kMaxTowers + 1>;        // slot 0 is the preview tower
using MonsterTable = std::array<Monster, kMaxMonsters + 1>;  // slot 0 holds no monster

struct MenuChoices {
    int chosenmap = 0;
    int chosenmode = 0;
    int chosendifficulty = 0;
    int menupurpose = 0;  // 1 new game, 2 choose a top-10 list
    bool operator==(const MenuChoices&) const = default;
};

namespace purposes {
inline constexpr int kNewGame = 1;
inline constexpr int kTopTen = 2;
}  // namespace purposes

struct CursorState {
    int cursorx = 1, cursory = 1;
    int lastcursorx = 0, lastcursory = 0;  // -1 after the arrow keys
    int selectedtower = 0;
    double mousevx = 0, mousevy = 0;  // the virtual mouse
    double mousexmin = 0, mouseymin = 0;
    double mousexmax = 500, mouseymax = 500;
    int mouserange = 500;
    float screenwpx = 0, screenhpx = 0;
    bool operator==(const CursorState&) const = default;
};

struct MenuPosition {
    int menustate = menus::kMain;
    int menuitem = 0;  // 0 none yet
    bool operator==(const MenuPosition&) const = default;
};

struct Settings {
    int gamespeed = speeds::kNormal;
    int gridoff = 0;
    int earningsoff = 0;
    bool operator==(const Settings&) const = default;
};

// Values a routine sets before it reads them; scratchvalue also carries the
// tower value out of returnstats(stat kind 4).
struct Scratch {
    double scratchvalue = 0;
    double numberhold = 0;
    double walkx = 0, walky = 0;
};

// Check values of the last save or load, 1..10 (index 0 unused).
using SaveChecks = std::array<double, 11>;

struct GameState {
    MapState map;
    RunningGame game;
    TowerTable towers{};
    MonsterTable monsters{};
    MenuChoices choices;
    CursorState cursor;
    MenuPosition menu;
    Settings settings;
    Scratch scratch;
    SaveChecks savechecks{};

    Tower& previewtower() { return towers[towers::kPreview]; }
};

}  // namespace turvane
