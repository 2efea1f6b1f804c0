/*
 * Holds the arithmetic of the training beacon, all of it free of sound and timing. Levels are
 * computed from an offset, while the reach test and the step work on the position, target and
 * speed in a TrainingState. Only the step changes that state. The hints come from a constant table
 * searched by path and point.
 */
#include "ombrisa/engine/beacon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numbers.h"

namespace ombrisa {

namespace {

// The text views string literals, so the view beaconHint returns stays valid for the whole run.
struct Hint {
    int path;
    int point;
    std::string_view file;
};

// Each path's legs begin at these points; the hint names the leg's direction.
// clang-format off
constexpr Hint kHints[] = {
    {1, 1, "upleft.wav"}, {1, 6, "curvedownright.wav"}, {1, 12, "straightup.wav"},
        {1, 15, "down.wav"}, {1, 16, "curvedownright.wav"}, {1, 20, "straightup.wav"},
    {2, 1, "straightup.wav"}, {2, 8, "downleft.wav"}, {2, 12, "right.wav"}, {2, 16, "upleft.wav"},
    {3, 1, "left.wav"}, {3, 3, "counterclockwisetop.wav"}, {3, 29, "finishdownright.wav"},
    {4, 1, "down.wav"}, {4, 8, "right.wav"}, {4, 15, "straightup.wav"}, {4, 20, "backleft.wav"},
        {4, 29, "upright.wav"}, {4, 36, "finishdownright.wav"},
    {5, 1, "downleft.wav"}, {5, 11, "curvedownright.wav"}, {5, 17, "3quarters.wav"},
        {5, 24, "finishright.wav"},
    {6, 1, "upright.wav"}, {6, 7, "left.wav"}, {6, 13, "finishdownright.wav"},
    {7, 1, "left.wav"}, {7, 5, "right.wav"}, {7, 15, "backleft.wav"},
        {7, 19, "andrightagain.wav"}, {7, 30, "leftcircle.wav"},
    {8, 1, "straightup.wav"}, {8, 10, "downleft.wav"}, {8, 14, "downright.wav"},
        {8, 20, "downleft.wav"},
    {9, 1, "downleft.wav"}, {9, 4, "leftcircle.wav"}, {9, 15, "othercircle.wav"},
        {9, 27, "downleft.wav"},
    {10, 1, "right.wav"}, {10, 3, "loopdown.wav"}, {10, 9, "down.wav"}, {10, 11, "loopleft.wav"},
        {10, 16, "finishright.wav"},
};
// clang-format on

// Moves `from` toward `to` by `by`, which never exceeds the distance.
double toward(double from, double to, double by) {
    return to > from ? from + by : from - by;
}

}  // namespace

BeaconLevels beaconLevels(double dx, double dy) {
    // The distance is cut to a whole number before scaling. For dx 30 and dy 40, d is 50, the
    // volume -500 and the pan -600.
    const double d = platform::Int(std::sqrt(dx * dx + dy * dy));
    double volume = d * kBeaconFarVolume / kBeaconRange;
    // Beyond kBeaconRange the product falls below the far volume, so it is held there.
    if (volume < kBeaconFarVolume) volume = kBeaconFarVolume;
    // The factor is negative because dx is pointer minus beacon: a beacon to the right has a
    // negative dx and needs a positive pan.
    const double pan = std::clamp(dx * -10000 / kBeaconRange, -10000.0, 10000.0);
    return {volume, pan};
}

bool beaconReached(const TrainingState& b) {
    return std::abs(b.targetx - b.beaconx) < b.beaconspeed &&
           std::abs(b.targety - b.beacony) < b.beaconspeed;
}

void stepBeacon(TrainingState& b) {
    const double ax = std::abs(b.targetx - b.beaconx);
    const double ay = std::abs(b.targety - b.beacony);
    // On the target both distances are 0, and the division below would have no valid result.
    if (ax + ay == 0) return;
    // With 30 and 10 to go at speed 2, f is 0.05 and the moves are 1.5 and 0.5: the two moves add
    // up to the speed. Test beaconReached first: once ax + ay is below the speed, f exceeds 1 and
    // the step would pass the target, but by then beaconReached is already true.
    const double f = b.beaconspeed / (ax + ay);
    b.beaconx = toward(b.beaconx, b.targetx, ax * f);
    b.beacony = toward(b.beacony, b.targety, ay * f);
}

std::string_view beaconHint(int path, int point) {
    for (const Hint& hint : kHints)
        if (hint.path == path && hint.point == point) return hint.file;
    return {};
}

}  // namespace ombrisa
