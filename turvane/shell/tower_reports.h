// Spoken tower reports made of recorded phrases and spoken numbers: the build
// preview of a tower offered in the build menu, and the report of a tower
// standing on the map. Both only append to the phrase queue; the caller
// decides whether earlier speech is cut off first.
#pragma once

#include "turvane/engine/game_state.h"
#include "turvane/shell/phrase_speaker.h"

namespace turvane {

// The build preview: price `temp1`, damage `temp2`, rate of fire `temp3` and
// range `temp4` of the tower that selectedtower names (0 in the build menu:
// the preview tower).
void towerstats(const GameState& state, PhraseSpeaker& say, double temp1, double temp2,
                double temp3, double temp4);

// The report of the tower in slot selectedtower: its damage (or slowing),
// rate of fire, range and sale value; then the tower is selected (menustate 1,
// menuitem 0).
void mytowerstats(GameState& state, PhraseSpeaker& say);

}  // namespace turvane
