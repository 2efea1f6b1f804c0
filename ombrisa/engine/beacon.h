// The training beacon: how loud and where it sounds from the pointer's
// distance, when it has reached the point it walks to, how it steps toward
// it, and the spoken hint each leg of a path begins with.
#pragma once

#include <string_view>

#include "ombrisa/engine/training.h"

namespace ombrisa {

constexpr double kBeaconRange = 500;    // beyond it the beacon is not restarted
constexpr double kBeaconWalkSpeed = 2;  // units a tick while walking
constexpr double kBeaconCircleRadius = 8;
constexpr int kBeaconFarVolume = -5000;

struct BeaconLevels {
    double volume;  // hundredths of a dB, -5000 (far) to 0 (on the beacon)
    double pan;     // -10000 to 10000: a beacon right of the pointer sounds right
};

// dx, dy: the pointer's offset from the beacon (pointer minus beacon).
BeaconLevels beaconLevels(double dx, double dy);

// The beacon stands within one step of its target on both axes; never at
// speed 0.
bool beaconReached(const TrainingState& beacon);

// One step toward the target, shared between the axes in proportion to the
// distances still to go.
void stepBeacon(TrainingState& beacon);

// The hint spoken on reaching a point of a path (file name inside sounds2/),
// or an empty text for a point that starts no new leg.
std::string_view beaconHint(int path, int point);

}  // namespace ombrisa
