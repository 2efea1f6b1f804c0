#include "turvane/shell/cursor_keys.h"

#include <algorithm>

#include "turvane/engine/cursor_sounds.h"
#include "turvane/engine/new_game.h"
#include "turvane/shell/explore_speech.h"
#include "turvane/shell/mouse_exploration.h"

namespace turvane {
namespace {

// A step of `delta` tiles from `from`, kept on the map (1..size): the tile
// grids end one tile beyond the border ring, and every read around the
// cursor must stay inside them. A cursor left beyond a smaller map by an
// earlier game comes back to the map's edge.
int stepOnMap(int from, int delta, int size) {
    return std::clamp(from + delta, 1, size);
}

void arrowKey(KeyServices& services, int dx, int dy) {
    GameState& state = services.state;
    const MapState& map = state.map;
    CursorState& cursor = state.cursor;
    if (map.mapwidth < 1 || map.mapheight < 1) return;

    const int tox = stepOnMap(cursor.cursorx, dx, map.mapwidth);
    const int toy = stepOnMap(cursor.cursory, dy, map.mapheight);
    const int movedx = tox - cursor.cursorx;
    const int movedy = toy - cursor.cursory;
    const bool bumped = movedx == 0 && movedy == 0;
    // The virtual mouse keeps the fraction, so a later mouse movement goes on
    // from the tile the keys reached.
    cursor.cursorx = tox;
    cursor.cursory = toy;
    cursor.mousevx += (cursor.mousexmax - cursor.mousexmin) / map.mapwidth * movedx;
    cursor.mousevy += (cursor.mouseymax - cursor.mouseymin) / map.mapheight * movedy;

    // A press against the border leaves the menus as a step does, and is
    // heard as the mouse's bump.
    cursor.selectedtower = 0;
    cursor.lastcursorx = -1;
    cursor.lastcursory = -1;
    state.menu.menuitem = 0;
    state.menu.menustate = menus::kBuild;
    parkPointer(state, services.platform.pointer);
    isthereatower(state);
    if (bumped) {
        bumpStatic(services);
        return;
    }

    const bool inner = cursor.cursorx >= 2 && cursor.cursorx <= map.mapwidth - 1 &&
                       cursor.cursory >= 2 && cursor.cursory <= map.mapheight - 1;
    if (state.settings.gridoff == 0 && inner) {
        services.phrases().clear();
        saycoords(services, cursor.cursorx, cursor.cursory);
        services.phrases().letHeadStart();
    }
}

}  // namespace

KeyFlow cursorKeys(KeyServices& services, int KeyCode) {
    if (KeyCode == keys::kCtrl) Form_MouseDown(services, mousebuttons::kLeft);
    if (KeyCode == keys::kLeft) arrowKey(services, -1, 0);
    if (KeyCode == keys::kRight) arrowKey(services, 1, 0);
    if (KeyCode == keys::kUp) arrowKey(services, 0, -1);
    if (KeyCode == keys::kDown) arrowKey(services, 0, 1);
    return KeyFlow::Continue;
}

}  // namespace turvane
