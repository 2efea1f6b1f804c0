// Numbers and map cells as recorded words appended to the phrase queue: whole
// numbers into the millions ("2, thousand, 3, hundred, 40, 5"), one decimal
// ("2, point, 5"), and a cell as its column letter and its row counted from
// the bottom.
#pragma once

#include "common/phrase_queue.h"

namespace common {

// Appends the words of `temp`; a negative number appends nothing. From 1000
// up, the number is left in `numberhold`, the caller's shared scratch value.
void saynumber(PhraseQueue& phrases, double temp, double& numberhold);

// Appends the letter of column `tempa` (columns 2 to 20 are a to s; it also
// lets the head start at the next tick) and the number of row `tempb` counted
// upwards from the bottom row `mapheight`, which is 0. A row with no number
// word (below the map, or 21) appends no number.
void saycoords(PhraseQueue& phrases, int tempa, int tempb, int mapheight);

}  // namespace common
