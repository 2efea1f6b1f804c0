// The map spoken as sentences: where the monsters enter and where the path
// ends (E), a walk along the path naming every turn (Shift+E), the tiles that
// hold towers (R), and the cursor's row (1) or column (Shift+1) tile by tile.
#pragma once

#include "turvane/shell/key_services.h"

namespace turvane {

// E, Shift+E, R, 1 and Shift+1, in this order; a report ends the press.
KeyFlow mapReports(KeyServices& services, int KeyCode, int Shift);

// The parts of mapReports.
void pathEnds(KeyServices& services);
// Gives up after as many steps as the map has tiles, so a damaged path that
// loops or never reaches the base still ends with the base.
void pathWalk(KeyServices& services);
void towerTiles(KeyServices& services);
void rowReport(KeyServices& services);
void columnReport(KeyServices& services);

}  // namespace turvane
