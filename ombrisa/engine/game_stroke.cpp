// Stroke capture: the pointer is kept at the window centre and read as a
// relative device; every tick the sampler turns the sums' growth into a
// direction digit.
#include "common/pointer_routines.h"
#include "ombrisa/engine/game.h"
#include "ombrisa/engine/spells.h"
#include "platform/api/keys.h"
#include "platform/core/numbers.h"

namespace ombrisa {

void Game::centermouse() {
    stroke.recentre = 1;
    const ScreenRect rect = s_.window.outerRect();
    const auto x = static_cast<int>(platform::roundEven(rect.width / 2.0 + rect.left));
    const auto y = static_cast<int>(platform::roundEven(rect.height / 2.0 + rect.top));
    common::MoveMouseCursor(s_.pointer, x, y);
    stroke.lastsumx = stroke.sumx;
    stroke.lastsumy = stroke.sumy;
}

void Game::Form_MouseMove(int /*Button*/, int /*Shift*/, double X, double Y) {
    if (menu.menustate != 0) return;
    if (stroke.recentre == 1) {
        stroke.refx = X;
        stroke.refy = Y;
        stroke.recentre = 0;
        return;
    }
    stroke.mousex = X;
    stroke.mousey = Y;
    // The whole offset from the reference point counts at every event, so a
    // tick's growth tells both how far and how long the pointer was pushed.
    stroke.sumx += X - stroke.refx;
    stroke.sumy += Y - stroke.refy;
}

void Game::Form_MouseDown(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
    if (menu.menustate != 0) return;
    if (training.beaconmode == 1 || (training.soundmapmode == 1 && levels.level == 0))
        channels.stop(phraseslot);
    if (Button == 1) {
        if (stroke.drawing != 0) return;  // a repeating Z key
        stroke.lastsumx = stroke.lastsumy = stroke.sumx = stroke.sumy = -1;
        stroke.based = false;
        centermouse();
        stroke.lastsumx = stroke.sumx;
        stroke.lastsumy = stroke.sumy;
        stroke.lastdir = stroke.curdir;
        stroke.straightstroke.clear();
        stroke.diagstroke.clear();
        stroke.drawing = 1;
    } else if (Button == 2) {
        if (training.beaconmode == 1) {
            restartbeacon();
        } else if (levels.level > 0) {
            saymission(0);
        } else if (training.soundmapmode == 1) {
            playsoundmapof(training.mapnum);
        }
    }
}

void Game::restartbeacon() {
    // Presses during the wait below would nest waits inside it: a held key's
    // repeats, without end, until the stack ran out.
    if (beaconRestarting_) return;
    s_.window.clearDrawing();
    training.beaconx = pathX(training.mapnum, 1);
    training.beacony = pathY(training.mapnum, 1);
    training.waypoint = 1;
    training.targetx = training.beaconx;
    training.targety = training.beacony;
    makesound(sound2("webegin.wav"), -500, 0);
    beaconRestarting_ = true;
    hold(2);
    beaconRestarting_ = false;
    training.beaconspeed = 2;
}

void Game::Form_KeyUp(int KeyCode, int /*Shift*/) {
    if (KeyCode == platform::keys::kZ)
        Form_MouseUp(1, 0, 0, 0);  // Z stands in for the left button
    else if (KeyCode == platform::keys::kX)
        Form_MouseUp(2, 0, 0, 0);  // X for the right one
}

void Game::samplestroke() {
    if (stroke.drawing == 1 && stroke.based) {
        const double dx = stroke.sumx - stroke.lastsumx;
        const double dy = stroke.sumy - stroke.lastsumy;
        if (const auto digit = strokeDirection(dx, dy, stroke.threshold)) {
            centermouse();
            stroke.curdir = std::string(1, *digit);
            if (stroke.curdir != stroke.lastdir) {
                (isAxisDigit(*digit) ? stroke.straightstroke : stroke.diagstroke) += *digit;
                soundnewdirection(*digit);
            }
        }
        dropRepeatedTail(stroke.straightstroke);
        dropRepeatedTail(stroke.diagstroke);
        // Also without a sample, so the next tick measures that tick's growth alone.
        stroke.lastsumx = stroke.sumx;
        stroke.lastsumy = stroke.sumy;
        stroke.lastdir = stroke.curdir;
    }
    // A stroke is based at the first tick after the pointer has left the
    // reference point on either axis; sampling starts on the tick after.
    if (!stroke.based && (stroke.sumx != -1 || stroke.sumy != -1)) {
        stroke.lastsumx = stroke.sumx;
        stroke.lastsumy = stroke.sumy;
        stroke.based = true;
    }
}

void Game::soundnewdirection(char digit) {
    if (training.soundmapmode == 0)
        makesound(sound2(directionSound(digit)), -2000, 0);
    else if (training.soundmapmode == 1)
        soundmap(sound2(directionNote(digit)));
}

double Game::pathX(int path, int point) const {
    if (path < 0 || path > kSpellCount || point < 0 || point > TrainingPaths::kMaxPoints) return 0;
    return paths.mapx[path][point];
}

double Game::pathY(int path, int point) const {
    if (path < 0 || path > kSpellCount || point < 0 || point > TrainingPaths::kMaxPoints) return 0;
    return paths.mapy[path][point];
}

}  // namespace ombrisa
