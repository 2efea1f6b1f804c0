/*
 * Stores the screen size in the cursor state before parking the pointer, because parkPointer is
 * handed that same state.
 */
#include "turvane/shell/screen_centre.h"

#include "turvane/engine/new_game.h"

namespace turvane {

void measureScreenAndParkPointer(Shell& s) {
    const platform::Point screen = s.platform.pointer.screenSize();
    s.state.cursor.screenwpx = static_cast<float>(screen.x);
    s.state.cursor.screenhpx = static_cast<float>(screen.y);
    parkPointer(s.state, s.platform.pointer);
}

}  // namespace turvane
