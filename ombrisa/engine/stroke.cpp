/*
 * Turns pointer movement into direction digits and their sounds. strokeDirection filters out small
 * movement, gets an angle from strokeAngle and has sectorDigit name its sector.
 */
#include "ombrisa/engine/stroke.h"

#include <cmath>

namespace ombrisa {

namespace {

// The angle formula's own value of pi, kept so that sector edges fall
// exactly where the recorded spell shapes expect them.
constexpr double kPi = 3.141593;

struct Direction {
    char digit;
    const char* sound;
    const char* note;
};

constexpr Direction kDirections[] = {
    {'4', "5.wav", "doh.wav"},        {'1', "equip.wav", "rae.wav"},
    {'2', "clang.wav", "me.wav"},     {'3', "devastates.wav", "fah.wav"},
    {'6', "2.wav", "so.wav"},         {'9', "die.wav", "la.wav"},
    {'8', "decimates.wav", "ti.wav"}, {'7', "you disarm.wav", "doe.wav"},
};

const Direction* findDirection(char digit) {
    for (const Direction& d : kDirections)
        if (d.digit == digit) return &d;
    return nullptr;
}

}  // namespace

double strokeAngle(double dx, double dy) {
    // The arctangent covers half a turn, so the sign of dy picks the half: (30, 30) gives 135, and
    // (30, -30) gives 225.
    if (dy > 0) return std::atan(dx / dy) * (180 / kPi) + 90;
    return (std::atan(dx / dy) + kPi) * (180 / kPi) + 90;
}

char sectorDigit(double a) {
    // The left sector straddles 0 and therefore needs two tests.
    if (a <= 22.5 || a > 337.5) return '4';
    if (a <= 67.5) return '1';
    if (a <= 112.5) return '2';
    if (a <= 157.5) return '3';
    if (a <= 202.5) return '6';
    if (a <= 247.5) return '9';
    if (a <= 292.5) return '8';
    return '7';
}

std::optional<char> strokeDirection(double dx, double dy, int threshold) {
    // Nonzero values keep the division in strokeAngle defined; (0, -40) becomes (1, -40), still
    // up.
    if (dx == 0) dx = 1;
    if (dy == 0) dy = 1;
    // One axis past the threshold is enough: at 10, (11, 3) counts and (10, 10) does not.
    if (-threshold <= dx && dx <= threshold && -threshold <= dy && dy <= threshold)
        return std::nullopt;
    return sectorDigit(strokeAngle(dx, dy));
}

bool isAxisDigit(char digit) {
    return digit == '2' || digit == '4' || digit == '6' || digit == '8';
}

void dropRepeatedTail(std::string& digits) {
    const size_t n = digits.size();
    // Removes one digit a call: "844" becomes "84".
    if (n > 1 && digits[n - 1] == digits[n - 2]) digits.pop_back();
}

std::string directionSound(char digit) {
    const Direction* d = findDirection(digit);
    return d ? d->sound : "";
}

std::string directionNote(char digit) {
    const Direction* d = findDirection(digit);
    return d ? d->note : "";
}

}  // namespace ombrisa
