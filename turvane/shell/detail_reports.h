// Details the map sounds do not convey: where the monster that has come
// farthest stands (G), and the selected tower's shots and kills this wave or
// the health of the monsters on the path tile under the cursor (B).
#pragma once

#include "turvane/shell/key_services.h"

namespace turvane {

// G, then B. G always ends the press; B only when it reports.
KeyFlow detailReports(KeyServices& services, int KeyCode);

void leadReport(KeyServices& services);
// False when there is nothing to report: no tower selected and the cursor
// not on a path tile.
bool towerOrMonsterReport(KeyServices& services);

}  // namespace turvane
