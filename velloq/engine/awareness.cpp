// Steps 5 and 6 of the tick resolution: characters notice selves right beside
// them (armed guards aim and fire on the next tick), and the switch-door links
// open and close their doors, smashing a self and crushing characters caught
// in a closed door.
#include "velloq/engine/game.h"

namespace velloq {

namespace {

// The step to an adjoining tile and the face that looks at it; y grows downwards, so up is dy -1.
struct Neighbour {
    int dx;
    int dy;
    int face;
};

// The fixed order in which a character looks around.
constexpr Neighbour kNeighbours[] = {{0, -1, kUp}, {0, 1, kDown}, {-1, 0, kLeft}, {1, 0, kRight}};

// The end of a guard's warning, which follows "about to shoot, ". A face that is none of the first
// three gets the words for right.
const char* shootingWords(int face) {
    switch (face) {
        case kUp:
            return "up!  Anyone, standing in a line above him on the next tick, will die.";
        case kDown:
            return "down!  Anyone, standing in a line below him on the next tick, will die.";
        case kLeft:
            return "left!  Anyone, standing in a line left of him on the next tick, will die.";
        default:
            return "right!  Anyone, standing in a line right of him on the next tick, will die.";
    }
}

}  // namespace

// Works on the current tick of each character's timeline: first collects which selves stand on the
// four adjoining tiles, then lets the character turn or, if armed, aim. occupied gives a self's
// number, or -1 for an empty tile, and comparing it with selfcount tells the present self from an
// earlier one.
void Game::resolveAwareness() {
    State& s = *state_;
    NpcTimelines& n = s.npcs;
    const int t = s.clock.tick;
    const int current = s.selves.selfcount;
    // The cycle's later ticks lie beyond the timelines at the last two ticks.
    auto setLater = [&](int i, int ahead, int state) {
        if (t + ahead <= kLastTick) n.npcstate[i][t + ahead] = state;
    };

    for (int i = 1; i <= n.npccount; ++i) {
        // Guards already aiming or just fired are passed over too, so a shot under way is not
        // started afresh.
        if (n.npcstate[i][t] != kAlive) continue;
        const int x = n.npcx[i][t];
        const int y = n.npcy[i][t];
        const int f = n.npcface[i][t];
        int who[4];
        bool alreadyFacing = false;
        for (int k = 0; k < 4; ++k) {
            who[k] = occupied(x + kNeighbours[k].dx, y + kNeighbours[k].dy);
            if (who[k] > -1 && f == kNeighbours[k].face) alreadyFacing = true;
        }
        const std::string speaker = "The " + n.npcname[i] + " at " + returncoords(x, y);
        const bool armed = n.npcname[i] == kArmedGuard;

        if (!armed) {
            // Someone who already looks at a self stays as he is, without a message, even if other
            // selves stand at his other sides.
            if (alreadyFacing) continue;
            // The loop goes on after a match, so the last occupied side decides the face: selves
            // above and to the left give two messages and leave him facing left.
            for (int k = 0; k < 4; ++k) {
                if (who[k] < 0) continue;
                n.npcface[i][t] = kNeighbours[k].face;
                addmessage(speaker + (who[k] == current
                                          ? " has turned to face you."
                                          : " has turned to face a previous version of you."));
            }
            continue;
        }

        if (alreadyFacing) {
            n.npcstate[i][t] = kAiming;
            // Aiming at tick 10 writes the shot into tick 11. If tick 12 still holds kJustFired
            // from before, it goes back to kAlive, so that one aim does not leave two firing ticks
            // in a row.
            setLater(i, 1, kJustFired);
            // A shot that an earlier pass of the timeline left two ticks on.
            if (t + 2 <= kLastTick && n.npcstate[i][t + 2] == kJustFired) setLater(i, 2, kAlive);
            addmessage(speaker + " is about to shoot, " + shootingWords(f));
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            if (who[k] < 0) continue;
            n.npcface[i][t] = kNeighbours[k].face;
            n.npcstate[i][t] = kAiming;
            setLater(i, 1, kJustFired);
            addmessage(speaker +
                       (who[k] == current ? " has turned to aim at you.  He is about to shoot, "
                                          : " has turned to aim at a previous version of you.  He "
                                            "is about to shoot, ") +
                       shootingWords(kNeighbours[k].face));
        }
    }
}

// Sets each door from its switch as it stands on this tick: open while a self is on the switch,
// closed otherwise. Links are settled one at a time, door first and victims after, so a door
// closed by one link does its harm before the next link is looked at. True means a self was
// smashed and the mission is over.
bool Game::resolveLinks() {
    State& s = *state_;
    SwitchLinks& l = s.links;
    MapGrid& m = s.map;
    NpcTimelines& n = s.npcs;
    const int t = s.clock.tick;
    for (int k = 1; k <= l.linkcount; ++k) {
        const int dx = l.doorx[k];
        const int dy = l.doory[k];
        int& door = m.tiles[dx][dy];
        if (occupied(l.switchx[k], l.switchy[k]) > -1) {
            // Speaks only when the tile changes, so a door held open is not announced again on
            // each tick.
            if (door != kOpenDoor)
                addmessage("The door at " + returncoords(dx, dy) + " has just been opened.");
            door = kOpenDoor;
        } else {
            if (door != kClosedDoor)
                addmessage("The door at " + returncoords(dx, dy) + " has just closed.");
            door = kClosedDoor;
        }
        // occupied counts earlier selves as well as the present one, so a past self caught in the
        // door also ends the mission.
        if (occupied(dx, dy) > -1 && door == kClosedDoor) {
            sayit(
                "You have been smashed by one of the building's large steel doors.  In time, they "
                "will be able to clean you up, but some poor janitor is going to have a rough "
                "day.  Game over.  Main menu.");
            gameover();
            return true;
        }
        for (int i = 1; i <= n.npccount; ++i) {
            // The dead are skipped, so a body lying in a closed door is not reported as crushed
            // again.
            if (n.npcstate[i][t] == kDead || m.tiles[n.npcx[i][t]][n.npcy[i][t]] != kClosedDoor)
                continue;
            addmessage("The " + n.npcname[i] + " at " + returncoords(n.npcx[i][t], n.npcy[i][t]) +
                       " was just crushed by the large steel door.");
            // Each tick holds its own state, so death is written from this tick through the last.
            // Ticks before t are left alone, and he is still alive there after a jump back.
            for (int later = t; later <= kLastTick; ++later) n.npcstate[i][later] = kDead;
        }
    }
    return false;
}

}  // namespace velloq
