/*
 * Turns pointer motion and clicks into a tile cursor with speech. The real pointer is parked at
 * the screen centre, and each move adds its distance from there to a virtual mouse position, which
 * is clamped and converted to a tile. A new tile off the border is announced, a cursor outside the
 * inner tiles is put back with a bump, and verifymytile runs last. Clicks read the cursor that the
 * moves have left in the shared state.
 */
#include "turvane/shell/mouse_exploration.h"

#include "turvane/engine/cursor_sounds.h"
#include "turvane/engine/new_game.h"
#include "turvane/shell/explore_speech.h"
#include "turvane/shell/tower_reports.h"

namespace turvane {
namespace {

// Counts a movement run in progress for as long as it lasts, also when the
// program ends inside it.
class DepthGuard {
  public:
    // The counter is raised first, and the reference then binds to the caller's own variable, so
    // the destructor lowers that same counter on every way out. Copying is deleted because a copy
    // would lower it twice.
    explicit DepthGuard(int& depth) : depth_(++depth) {}
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    int& depth_;
};

// Both range tests rely on the order of the menu constants: a new menu value placed between the
// two ends is ignored as well.
bool ignoresMouseMovement(int menustate) {
    return menustate >= menus::kMain && menustate <= menus::kSave;
}

bool ignoresMouseClicks(int menustate) {
    return menustate >= menus::kMain && menustate <= menus::kTopTen;
}

// Where the pointer is parked: the screen centre in whole pixels.
platform::Point parkingPoint(const CursorState& cursor) {
    // A screen 1365 pixels wide has its middle at 682.5, which rounds to the even 682; 1367 gives
    // 683.5 and so 684.
    return {static_cast<int>(roundEven(cursor.screenwpx / 2.0)),
            static_cast<int>(roundEven(cursor.screenhpx / 2.0))};
}

void clampToMouseArea(CursorState& c) {
    if (c.mousevx < c.mousexmin) c.mousevx = c.mousexmin;
    if (c.mousevx > c.mousexmax) c.mousevx = c.mousexmax;
    if (c.mousevy < c.mouseymin) c.mousevy = c.mouseymin;
    if (c.mousevy > c.mouseymax) c.mousevy = c.mouseymax;
}

bool onBorder(const MapState& map, int x, int y) {
    return x == 1 || x == map.mapwidth || y == 1 || y == map.mapheight;
}

bool innerTile(const MapState& map, int x, int y) {
    return x >= 2 && x <= map.mapwidth - 1 && y >= 2 && y <= map.mapheight - 1;
}

// The cursor on a new tile: whatever menu was open, the player is now on a
// tile, and speech gives way to its coordinates.
void arriveOnTile(KeyServices& services) {
    GameState& state = services.state;
    state.menu.menuitem = 0;
    state.menu.menustate = menus::kBuild;
    hush(services);
    const CursorState& c = state.cursor;
    // The menu change and the hush above happen in any case; coordinates are spoken only while
    // gridoff is 0 and the cursor is on an inner tile.
    if (state.settings.gridoff == 0 && innerTile(state.map, c.cursorx, c.cursory)) {
        saycoords(services, c.cursorx, c.cursory);
    }
}

// West and north put the virtual mouse on the very edge of the inner tiles,
// east and south at the start of the last inner tile.
void bumpBack(KeyServices& services) {
    GameState& state = services.state;
    const MapState& map = state.map;
    CursorState& c = state.cursor;
    // With an area from 0 to 1000 and 20 columns, a column is 50 wide: the west bump sets the
    // mouse to 100, where tile 2 begins, and the east bump to 950, where tile 19 begins.
    const double column = (c.mousexmax - c.mousexmin) / map.mapwidth;
    const double row = (c.mouseymax - c.mouseymin) / map.mapheight;
    auto bump = [&] {
        parkPointer(state, services.platform.pointer);
        bumpStatic(services);
    };
    // The two axes are corrected separately, so running into a corner bumps twice.
    if (c.cursorx < 2) {
        c.cursorx = 2;
        c.mousevx = column * c.cursorx;
        bump();
    }
    if (c.cursorx > map.mapwidth - 1) {
        c.cursorx = map.mapwidth - 1;
        c.mousevx = column * c.cursorx;
        bump();
    }
    if (c.cursory < 2) {
        c.cursory = 2;
        c.mousevy = row * c.cursory;
        bump();
    }
    if (c.cursory > map.mapheight - 1) {
        c.cursory = map.mapheight - 1;
        c.mousevy = row * c.cursory;
        bump();
    }
}

void describeTower(KeyServices& services, int slot) {
    GameState& state = services.state;
    const Tower& tower = state.towers[slot];
    PhraseSpeaker say = services.speaker();
    // Speaks the name, then the damage, range and roflevel numbers with dashes between them, such
    // as level 3 dash 1 dash 2, and then the tower's figures.
    say.queue(towerName(tower.towertype), tower.towertype == towers::kMicrowave ? 14 : 12);
    say.letHeadStart();
    say.queue("level.wav", 8);
    say.number(tower.damagelevel);
    say.queue("dash.wav", 8);
    say.number(tower.rangelevel);
    say.queue("dash.wav", 8);
    say.number(tower.roflevel);
    mytowerstats(state, say);
}

std::string_view tilePhrase(const MapState& map, int x, int y) {
    switch (map.tilemap.valueOr(x, y, -1)) {
        case tiles::kLand:
        case tiles::kGrass:
            return "thisisland.wav";
        case tiles::kPath:
            // Start and end are looked for only on path tiles, and the start is tested first, so
            // it wins if both lie on one tile.
            if (x == map.pathstartx && y == map.pathstarty) return "thisispathstart.wav";
            if (x == map.pathendx && y == map.pathendy) return "thisispathend.wav";
            return "thisispath.wav";
        case tiles::kWater:
            return "thisiswater.wav";
        case tiles::kEdge:
            return "thisisedge.wav";
        default:
            return {};
    }
}

void leftClick(KeyServices& services) {
    GameState& state = services.state;
    hush(services);
    // The result is stored as the selection, so a click on a tile without a tower clears the
    // earlier one; 0 means none, and the ground is described instead.
    state.cursor.selectedtower = towerOnCursor(state);
    if (state.cursor.selectedtower != 0) {
        describeTower(services, state.cursor.selectedtower);
        return;
    }
    const std::string_view phrase =
        tilePhrase(state.map, state.cursor.cursorx, state.cursor.cursory);
    if (!phrase.empty()) services.phrases().say(phrase, 1);
    services.phrases().setSaydelay(1);
}

void rightClick(KeyServices& services) {
    hush(services);
    saycoords(services, services.state.cursor.cursorx, services.state.cursor.cursory);
}

}  // namespace

int tileOfMouse(double v, double low, double high, int size) {
    // Works in hundredths of a tile, and high must differ from low. For v = 125 in 0 to 1000 with
    // 20 tiles, t is 250, and 251 / 100 is cut to tile 2; v = 1000 gives tile 20.
    const long long t = intDiv((v - low) * size * 100, high - low);
    return static_cast<int>(Fix((1.0 + static_cast<double>(t)) / 100.0));
}

void MouseExplorer::Form_MouseMove(KeyServices& services, platform::Point pointer) {
    GameState& state = services.state;
    const MapState& map = state.map;
    // Without a map there are no tiles to convert to, and bumpBack divides by both sizes.
    if (map.mapwidth < 1 || map.mapheight < 1) return;
    if (services.wait.waiting() || ignoresMouseMovement(state.menu.menustate)) return;
    const DepthGuard running(depth_);
    CursorState& c = state.cursor;

    // Motion is measured from where the pointer was parked, so a screen of an
    // odd size, whose centre lies between two pixels, adds no drift.
    const platform::Point parked = parkingPoint(c);
    if (pointer.x != parked.x || pointer.y != parked.y) {
        // With the pointer parked at (960, 540), a move to (965, 538) adds 5 to the virtual x and
        // takes 2 from y. Parking again right after keeps the same motion from being counted
        // twice.
        c.mousevx += pointer.x - parked.x;
        c.mousevy += pointer.y - parked.y;
        parkPointer(state, services.platform.pointer);
        // Handling events here can lead back into this method. Only the outermost run does so,
        // which keeps the nesting from growing with each further move.
        if (depth_ == 1) services.platform.scheduler.doEvents();
    }
    clampToMouseArea(c);

    // The old tile must be saved before the new one is computed, as the comparison below decides
    // whether the cursor has arrived somewhere new.
    c.lastcursorx = c.cursorx;
    c.lastcursory = c.cursory;
    c.cursorx = tileOfMouse(c.mousevx, c.mousexmin, c.mousexmax, map.mapwidth);
    c.cursory = tileOfMouse(c.mousevy, c.mouseymin, c.mouseymax, map.mapheight);

    const bool newTile = c.cursorx != c.lastcursorx || c.cursory != c.lastcursory;
    if (!onBorder(map, c.cursorx, c.cursory) && newTile) arriveOnTile(services);
    bumpBack(services);
    // Comes after bumpBack so that it sees the corrected cursor, not a border tile.
    verifymytile(state, services.sounds);
}

void Form_MouseDown(KeyServices& services, int Button) {
    GameState& state = services.state;
    if (services.wait.waiting() || ignoresMouseClicks(state.menu.menustate)) return;
    // Any button returns to the build menu, even one that neither describes the tile nor speaks
    // its coordinates.
    state.menu.menustate = menus::kBuild;
    if (Button == mousebuttons::kLeft) leftClick(services);
    if (Button == mousebuttons::kRight) rightClick(services);
}

}  // namespace turvane
