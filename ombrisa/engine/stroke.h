// Stroke capture: the pointer is read as a relative device, and each tick's
// movement becomes one of eight directions named by numeric-keypad digits
// (8 up, 2 down, 4 left, 6 right, 7 up-left, 9 up-right, 1 down-left,
// 3 down-right). The maths here are pure functions of the sampled sums.
#pragma once

#include <optional>
#include <string>

namespace ombrisa {

struct StrokeState {
    int drawing = 0;   // 1 while a stroke is in progress
    int recentre = 0;  // 1: the next move event sets the reference point
    double refx = 0, refy = 0;
    double mousex = 0, mousey = 0;
    // Sums over move events of the pointer's offset from the reference point.
    double sumx = 0, sumy = 0;
    double lastsumx = 0, lastsumy = 0;
    // The stroke's base is taken. A flag of its own rather than a sum of -1:
    // a real sum can be -1, and a stroke whose first leg is purely vertical
    // never moves sumx away from it.
    bool based = false;
    std::string curdir, lastdir;  // one digit, or empty between strokes
    std::string straightstroke;   // changes of direction among 2, 4, 6, 8
    std::string diagstroke;       // changes of direction among 1, 3, 7, 9
    int threshold = 10;           // movement per tick below which nothing is sampled
};

// Degrees from 0 (left) through 90 (down), 180 (right) and 270 (up) toward
// 360. dy must not be 0.
double strokeAngle(double dx, double dy);

// The digit of the sector an angle falls in; an upper bound belongs to its sector.
char sectorDigit(double angle);

// The direction of one tick's growth of the sums, or none when it stays
// within the threshold on both axes. A growth of exactly 0 counts as 1.
std::optional<char> strokeDirection(double dx, double dy, int threshold);

bool isAxisDigit(char digit);

// A string that has come back to the class it left ends in a repeated digit;
// the repeat is dropped so each string holds changes of direction only.
void dropRepeatedTail(std::string& digits);

// The sound of a new direction: a game sound, or a sol-fa note in sound-map mode
// (file names inside sounds2/). Empty for a digit that is no direction.
std::string directionSound(char digit);
std::string directionNote(char digit);

}  // namespace ombrisa
