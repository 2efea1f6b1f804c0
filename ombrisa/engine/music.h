// Adaptive music: four loops of rising intensity, chosen segment by segment
// from the level's progress, alternating between neighbours in the bands
// between them.
#pragma once

#include <string>

namespace ombrisa {

struct MusicState {
    int musictimer = 0;  // ticks until the next segment; 0 none pending, -1 never again
    int song = 0;        // loop of the latest segment, 1 to 4
    int lastsong = 0;    // loop of the segment before (0: none yet, counts as 1)
};

// The loop for progress p (percent of the target), given the loop last chosen
// (`song`) and the one before it (`lastsong`).
int chooseSong(double p, int song, int lastsong);

// Length of a loop's segment in 50 ms ticks.
int segmentTicks(int song);

// File name of a loop inside sounds2/.
std::string musicLoopFile(int song);

}  // namespace ombrisa
