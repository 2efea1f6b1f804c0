// The scripted part of the two missions: scheduled doors, computers, the
// password, the key card, the goals and the story's messages. Everything
// depends on the tick, the event slots and where present selves stand, so a
// tick replayed after a jump gives the same doors and messages again.
#include "velloq/engine/game.h"

namespace velloq {

namespace {

// Two tiles that change together, as each door here and the exit are two tiles wide.
struct TilePair {
    int x1, y1, x2, y2;
};

void setTiles(MapGrid& m, const TilePair& where, int code) {
    m.tiles[where.x1][where.y1] = code;
    m.tiles[where.x2][where.y2] = code;
}

constexpr TilePair kLabDoors = {4, 5, 4, 6};
constexpr TilePair kMainDoors = {5, 5, 5, 6};
constexpr TilePair kVaultDoors = {5, 2, 5, 3};
constexpr TilePair kExit = {7, 1, 8, 1};
constexpr TilePair kDockingDoors = {2, 9, 3, 9};

constexpr const char* kEscapeEnding =
    "For the rest of the world, only moments have passed since you woke up in your cell.  The "
    "vault door slides shut behind you, and you walk away from the muffled screams.  Inside the "
    "vault, men are being attacked, and the backup data is being deleted, by versions of you "
    "that this world has not yet met.  You wonder if they know what they have set loose upon "
    "the world.";

}  // namespace

// Ending mission 1 sets the mission to 0, so the second test cannot run mission 2 in the same
// tick.
void Game::missionevents() {
    if (state_->flow.mission == 1) mission1Events();
    if (state_->flow.mission == 2) mission2Events();
}

// Setting mission to 0 stops further events, and haltcheck makes stuffcheck return before the room
// description and the tick report.
void Game::endMission(const std::string& spoken) {
    sayit(spoken);
    MissionFlow& f = state_->flow;
    f.mission = 0;
    f.menustate = 1;
    f.menuitem = 0;
    f.haltcheck = 1;
}

// A slot holds -1 until its event happens. Then slot 1 holds the tick when the lab will be sealed,
// slots 3 and 6 the tick of the event itself, and slots 2, 4 and 5 just 1. Those that hold a tick
// let the doors follow the clock when a self jumps back; those that hold 1 stay in force at any
// tick.
void Game::mission1Events() {
    State& s = *state_;
    auto& flag = s.events.evflag;
    auto& title = s.events.evtext;
    MapGrid& m = s.map;
    const int t = s.clock.tick;
    // An earlier self on the tile counts as much as the current one.
    auto selfOn = [&](int x, int y) { return occupied(x, y) != -1; };

    if (occupied2("the lab") != -1 && flag[1] == -1) {
        // Entering at tick 10 stores 24: the doors are held open for ticks 10 to 23 and may be
        // sealed from 24 on.
        flag[1] = t + 14;
        title[1] = "Kill the guards";
        addmessage(
            "Guards have noticed you and will lock down the room within moments!  If you can, kill "
            "them before any are able to pull the alarm.");
    }
    if (flag[1] != -1 && t < flag[1]) setTiles(m, kLabDoors, kOpenDoor);
    bool labGuardStanding = false;
    // If characters 2 to 6 are all dead at this tick, neither branch below runs and the lab doors
    // keep the code they have.
    for (int i = 2; i <= 6; ++i) labGuardStanding |= s.npcs.npcstate[i][t] != kDead;
    if (flag[1] != -1 && labGuardStanding) {
        if (t == flag[1]) {
            setTiles(m, kLabDoors, kClosedDoor);
            addmessage("The guards have sealed off the lab in an effort to trap you inside.");
        } else if (t > flag[1]) {
            // Past the deadline the doors are set again without a message, so a self arriving
            // later by a jump also finds them closed.
            setTiles(m, kLabDoors, kClosedDoor);
        }
    }

    if (selfOn(14, 8)) {
        // Tested before the slot is set below; the other way round, the first visit would give
        // both messages.
        if (flag[2] == 1)
            addmessage(
                "You already know the door password.  Walk up to the doors to enter the password.");
        if (flag[2] == -1) {
            flag[2] = 1;
            title[2] = "Door password acquired.";
            addmessage(
                "You have hacked the computer, and now know the password to the main doors.  Walk "
                "up to the doors to enter the password.");
        }
    }
    // With the doors opened at tick 40, a jump back to 39 finds them closed and tick 40 opens them
    // again. While the slot is -1 the tiles stay as they are.
    if (flag[3] != -1) setTiles(m, kMainDoors, t < flag[3] ? kClosedDoor : kOpenDoor);
    if ((selfOn(6, 5) || selfOn(6, 6)) && flag[2] == 1 && flag[3] == -1) {
        flag[3] = t;
        title[3] = "Main doors opened";
        // The line that sets these doors from the slot has already run this tick, so they are
        // opened here as well.
        setTiles(m, kMainDoors, kOpenDoor);
        drawscreen();
        addmessage("Password entered.  The main doors have opened.");
    }
    if ((selfOn(6, 2) || selfOn(6, 3)) && flag[4] == -1) {
        flag[4] = 1;
        title[4] = "You have escaped the cell block.";
        addmessage("You have escaped the cell block.");
    }

    // These doors depend on the tick alone: open at 0 and 1, closed from 2 on, also after a jump
    // back.
    if (t < 2) setTiles(m, kVaultDoors, kOpenDoor);
    if (t == 2)
        addmessage(
            "The vault doors have sealed shut to protect the rest of the base.  This probably "
            "happens automatically after authorized people enter or leave.");
    if (t >= 2) setTiles(m, kVaultDoors, kClosedDoor);

    // One tile answers for both, since the main doors are set as a pair, and it is read after this
    // tick's changes to them.
    if ((selfOn(4, 5) || selfOn(4, 6)) && m.tiles[5][5] == kClosedDoor)
        addmessage("The key pad is on the other side of the door.");

    // Attacks and gunfire are resolved before the events, so a kill made this tick gives the card
    // at once. The card is kept after a jump to a tick before the kill.
    if (s.npcs.npcstate[8][t] == kDead && flag[5] == -1) {
        flag[5] = 1;
        title[5] = "Key card acquired";
        addmessage("You now have a key card to access the backup server.");
    }
    if (selfOn(13, 2)) {
        if (flag[5] == -1) addmessage("You need a supervisor's key card to access this computer.");
        if (flag[5] == 1 && flag[6] == -1) {
            flag[6] = t;
            title[6] = "Back up data deleted.";
            addmessage(
                "Using the supervisor's key card, you have deleted the labs data from studying "
                "you.");
        }
    }

    // Worked out after the computer, so the exit opens in the tick of the deletion. With the data
    // deleted at tick 200, a jump back to 150 finds a wall there again.
    const bool deleted = flag[6] != -1 && flag[6] <= t;
    setTiles(m, kExit, deleted ? kFloor : kWall);
    if (selfOn(7, 2) || selfOn(8, 2)) {
        addmessage(deleted ? kEscapeEnding
                           : "Before leaving, you need to destroy any information these men have "
                             "learned about you.");
    }
    if (selfOn(7, 1) || selfOn(8, 1))
        endMission("You have escaped the vault, congradulations on a job well done!  Main menu.");
}

void Game::mission2Events() {
    State& s = *state_;
    // A reference, so assigning docked writes event slot 1, which holds the opening tick or -1.
    int& docked = s.events.evflag[1];
    const int t = s.clock.tick;
    if (docked == -1 || t < docked) setTiles(s.map, kDockingDoors, kClosedDoor);
    // Heard when the opening tick is played again. In the tick that first opens the doors, this
    // test has passed before docked is set, so only the longer message below is given.
    if (t == docked) addmessage("The Docking room doors have opened.");
    if (docked != -1 && t >= docked) setTiles(s.map, kDockingDoors, kOpenDoor);
    if (occupied(9, 9) != -1 && docked == -1) {
        docked = t;
        s.events.evtext[1] = "Docking doors opened";
        setTiles(s.map, kDockingDoors, kOpenDoor);
        drawscreen();
        addmessage(
            "The supervisor's key card works on this computer too.  The Docking room doors have "
            "opened.");
    }
    if (occupied(4, 12) != -1 || occupied(4, 13) != -1)
        endMission(
            "Your thumb presses the button marked surface.  The elevator doors slowly close, and "
            "you feel yourself moving up toward the surface.  Congradulations on a job well done!  "
            "Main menu.");
}

}  // namespace velloq
