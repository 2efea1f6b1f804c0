/*
 * Maps level progress to a music loop, its length in ticks and its file name.
 */
#include "ombrisa/engine/music.h"

namespace ombrisa {

int chooseSong(double p, int song, int lastsong) {
    // Negative progress keeps the current loop, or falls back to 1.
    if (p < 0) return song >= 1 && song <= 4 ? song : 1;
    if (p < 14) return 1;
    // At 20 percent, 2 is followed by 1.
    if (p < 28) return lastsong == 2 ? 1 : 2;
    if (p < 42) return 2;
    if (p < 56) return lastsong == 2 || lastsong == 4 ? 3 : 2;
    if (p < 70) return 3;
    if (p < 84) return lastsong == 3 ? 4 : 3;
    return 4;
}

int segmentTicks(int song) {
    static constexpr int kTicks[] = {0, 277, 275, 281, 278};
    return song >= 1 && song <= 4 ? kTicks[song] : 0;
}

std::string musicLoopFile(int song) {
    return "madsong" + std::to_string(song) + ".wav";
}

}  // namespace ombrisa
