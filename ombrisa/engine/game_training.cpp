// Training: the beacon that walks a spell's path for the player to follow,
// the paths kept centred in the window, and beginning or switching training.
#include "ombrisa/engine/beacon.h"
#include "ombrisa/engine/game.h"

namespace ombrisa {

namespace {

int pointsOf(const TrainingPaths& paths, int path) {
    return path >= 1 && path <= kSpellCount ? paths.mapcount[path] : 0;
}

}  // namespace

// Block 9 of the tick.
void Game::beaconstep() {
    TrainingState& b = training;
    const int count = pointsOf(paths, b.mapnum);
    const BeaconLevels levels = beaconLevels(stroke.mousex - b.beaconx, stroke.mousey - b.beacony);
    setvol(beaconslot, levels.volume);
    setpan(beaconslot, levels.pan);
    // A playing buffer sounds on and a finished one starts again: near the
    // beacon its sound repeats without a gap.
    if (levels.volume > kBeaconFarVolume) channels.play(beaconslot, false);
    if (beaconReached(b)) {
        // Only points of the path have hints: a walk that has ended says nothing more.
        if (b.waypoint >= 1 && b.waypoint <= count) {
            const std::string_view hint = beaconHint(b.mapnum, b.waypoint);
            if (!hint.empty()) makesound(sound2(hint), 0, 0);
        }
        b.beaconx = b.targetx;
        b.beacony = b.targety;
        b.waypoint += 1;
        if (b.waypoint <= count) {
            b.targetx = pathX(b.mapnum, b.waypoint);
            b.targety = pathY(b.mapnum, b.waypoint);
        }
    } else {
        // Reaching a point takes the beacon's whole tick: it sets off toward
        // the next one on the tick after.
        stepBeacon(b);
    }
    if (b.waypoint == count + 1) {
        b.waypoint = count + 2;
        makesound(sound2("thatsit.wav"), -500, 0);
    }
    s_.window.drawCircle(b.beaconx, b.beacony, kBeaconCircleRadius);
}

void Game::Form_Resize(double width, double height) {
    for (int i = 1; i <= kSpellCount; ++i) {
        // Every point moves by the offset that brings point 1 to the centre.
        const double firstx = paths.mapx[i][1];
        const double firsty = paths.mapy[i][1];
        for (int j = 1; j <= paths.mapcount[i]; ++j) {
            paths.mapx[i][j] = paths.mapx[i][j] - firstx + width / 2;
            paths.mapy[i][j] = paths.mapy[i][j] - firsty + height / 2;
        }
    }
    training.beaconx = pathX(training.mapnum, 1);
    training.beacony = pathY(training.mapnum, 1);
    training.targetx = training.beaconx;
    training.targety = training.beacony;
}

void Game::beacontostart() {
    training.beaconx = pathX(training.mapnum, 1);
    training.beacony = pathY(training.mapnum, 1);
    training.waypoint = 1;
    training.targetx = training.beaconx;
    training.targety = training.beacony;
}

void Game::starttraining(int n) {
    sayphrase(sound2("trainingbeacon.wav"));
    training.mapnum = n;
    menu.menustate = 0;
    menu.menuitem = 0;
    // Training goes on in whichever mode the player chose last.
    training.beaconmode = training.soundmapmode == 1 ? 0 : 1;
    levels.level = 0;
    training.beaconspeed = 0;
    levels.mission.clear();
    beacontostart();
    killprizes();
    s_.window.clearDrawing();
}

void Game::choosespell(int step) {
    training.mapnum += step;
    if (training.mapnum < 1) training.mapnum = kSpellCount;
    if (training.mapnum > kSpellCount) training.mapnum = 1;
    sayphrase(sound2(menuPhrase(training.mapnum)));
    menu.menustate = 0;
    menu.menuitem = 0;
    training.beaconmode = 1;
    training.soundmapmode = 0;
    levels.level = 0;
    training.beaconspeed = 0;
    levels.mission.clear();
    beacontostart();
    killprizes();
    s_.window.clearDrawing();
}

}  // namespace ombrisa
