/*
 * Books delayed sounds into reusable table slots, extending the count when no slot below it is
 * free.
 */
#include "ombrisa/engine/prizes.h"

namespace ombrisa {

int newprize(PrizeTable& prizes, const std::string& file, int volume, int pan, double delay) {
    int entry = 0;
    for (int i = 1; i <= prizes.prizecount; ++i) {
        if (prizes.prizename[i].empty()) {
            entry = i;
            break;
        }
    }
    if (entry == 0) {
        // With all 50 taken, the count drops to 49 and returns to 50, so the last entry is
        // overwritten.
        if (prizes.prizecount == PrizeTable::kEntries) prizes.prizecount -= 1;
        prizes.prizecount += 1;
        entry = prizes.prizecount;
    }
    prizes.prizename[entry] = file;
    prizes.prizevol[entry] = volume;
    prizes.prizepan[entry] = pan;
    prizes.prizedelay[entry] = delay;
    return entry;
}

void killprizes(PrizeTable& prizes) {
    prizes.prizecount = 0;
}

}  // namespace ombrisa
