// The map editor for making mission maps. It is switched off: start-up sets
// its switch to 0 and nothing sets it to 1, so the running game never
// reaches it. Its grid operations are kept whole for the day it is wanted.
#pragma once

#include <string>

#include "velloq/engine/state.h"

namespace velloq {

struct EditorState {
    int editmode = 0;        // 1 switches the editor's mouse and keys on
    std::string stamplabel;  // the room name a right click stamps on a tile
};

// The editor's map file is map3.
inline constexpr int kEditorMission = 3;

// The tile keys 0 to 9 (Shift+8 an open door) act on the cursor tile; true
// when the key was one of them.
bool editTileKey(State& s, int KeyCode, int Shift);

// The map grows by a column on the left or a row at the top; everything on
// it moves along. False when the map is already as large as the tables.
bool insertcolumn(State& s);
bool insertrow(State& s);

}  // namespace velloq
