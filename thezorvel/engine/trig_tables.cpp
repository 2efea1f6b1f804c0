/*
 * Fills both tables in one pass; until fill() runs, every entry is zero.
 */
#include "thezorvel/engine/trig_tables.h"

#include <cmath>

namespace thezorvel {

void TrigTables::fill() {
    for (int i = 0; i < kTrigEntries; ++i) {
        sintable[i] = std::sin(i / 100.0);
        costable[i] = std::cos(i / 100.0);
    }
}

}  // namespace thezorvel
