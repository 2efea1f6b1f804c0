// Steps 8 and 9 of the tick resolution: the description of the room the
// current self stands in (who is there, who lies dead, what the other selves
// are about to do, then its size and the features on its edge), and the
// spoken tick report.
#include "velloq/engine/game.h"
#include "velloq/engine/roomfill.h"

namespace velloq {

namespace {

const char* facingPiece(int face) {
    switch (face) {
        case kUp:
            return ", facing up.  ";
        case kDown:
            return ", facing down.  ";
        case kLeft:
            return ", facing left.  ";
        case kRight:
            return ", facing right.  ";
        default:
            // A facing of 0, which map files may hold, adds nothing to the sentence.
            return "";
    }
}

// Takes the action recorded for the tick now shown, which the self has yet to carry out, hence
// "preparing". Codes 6 to 9 are the ones asAttack makes out of steps 1 to 4.
std::string pastSelfPiece(int action, const std::string& c) {
    switch (action) {
        case 0:
            return "A, you, is standing still at " + c + ".  ";
        case 1:
            return "A, you, at " + c + ", is preparing to walk up.  ";
        case 2:
            return "A, you, at " + c + ", is preparing to walk down.  ";
        case 3:
            return "A, you, at " + c + ", is preparing to walk left.  ";
        case 4:
            return "A, you, at " + c + ", is preparing to walk right.  ";
        case 5:
            return "A, you, is preparing to jump through time at " + c + ".  ";
        case 6:
            return "A, you, at " + c + ", is preparing to attack a guard above him.  ";
        case 7:
            return "A, you, at " + c + ", is preparing to attack a guard below him.  ";
        case 8:
            return "A, you, at " + c + ", is preparing to attack a guard left of him.  ";
        case 9:
            return "A, you, at " + c + ", is preparing to attack a guard right of him.  ";
        default:
            return "";
    }
}

}  // namespace

// Adds up to four messages: the living, the dead, the other selves, and last the room itself.
// pending holds the sentence that names the room, and the first message to go out takes it along,
// so it is heard once.
void Game::describeRoom() {
    State& s = *state_;
    const int t = s.clock.tick;
    const SelfTimelines& sv = s.selves;
    const NpcTimelines& n = s.npcs;
    MapGrid& m = s.map;
    const int cx = sv.selfx[t][sv.selfcount];
    const int cy = sv.selfy[t][sv.selfcount];

    // Cleared before the early return, so a tile without a room name leaves no earlier room
    // behind.
    s.flow.lastroom.clear();
    if (m.roomname[cx][cy].empty()) return;
    const std::string room = m.roomname[cx][cy];
    s.flow.lastroom = room;
    std::string pending = "You are in " + room + ".";
    // Rooms are matched by name alone, so tiles with the same name count as one room wherever they
    // lie.
    auto inRoom = [&](int x, int y) { return m.roomname[x][y] == room; };
    // The caller's text is built from pending before the call, so clearing it here affects only
    // later messages.
    auto emit = [&](const std::string& text) {
        addmessage(text);
        pending.clear();
    };

    // The living.
    int count = 0;
    std::string detail;
    for (int i = 1; i <= n.npccount; ++i) {
        const int x = n.npcx[i][t];
        const int y = n.npcy[i][t];
        if (n.npcstate[i][t] == kDead || !inRoom(x, y)) continue;
        ++count;
        const std::string c = returncoords(x, y);
        detail += n.npcname[i] + " at " + c + facingPiece(n.npcface[i][t]);
        const int gox = n.npcgox[i][t];
        const int goy = n.npcgoy[i][t];
        // Columns and rows are compared separately, so a character at (3,5) bound for (6,2) is
        // told as walking right and then as walking up.
        if (gox != x || goy != y) {
            if (x > gox) detail += " at " + c + ", who is walking left.  ";
            if (x < gox) detail += " at " + c + ", who is walking right.  ";
            if (y > goy) detail += " at " + c + ", who is walking up.  ";
            if (y < goy) detail += " at " + c + ", who is walking down.  ";
        }
    }
    // A count of 0 sends nothing and leaves pending whole for the next group.
    if (count == 1) emit(pending + " There is a " + detail);
    if (count >= 2)
        emit(pending + " There are " + std::to_string(count) + " people here.  " + detail);

    // The dead.
    count = 0;
    detail.clear();
    for (int i = 1; i <= n.npccount; ++i) {
        const int x = n.npcx[i][t];
        const int y = n.npcy[i][t];
        // The place is the one the timeline gives for this tick, also for the dead.
        if (n.npcstate[i][t] != kDead || !inRoom(x, y)) continue;
        ++count;
        detail += "Dead " + n.npcname[i] + " at " + returncoords(x, y) + ".  ";
    }
    if (count == 1) emit(pending + " There is a " + detail);
    if (count >= 2)
        emit(pending + " There are " + std::to_string(count) + " dead people here.  " + detail);

    // The other selves, and what each is about to replay.
    count = 0;
    detail.clear();
    // Stops short of selfcount, as the current self is the listener.
    for (int i = 0; i < sv.selfcount; ++i) {
        const int x = sv.selfx[t][i];
        const int y = sv.selfy[t][i];
        if (sv.selfact[t][i] == kAbsent || !inRoom(x, y)) continue;
        ++count;
        detail += pastSelfPiece(sv.selfact[t][i], returncoords(x, y));
    }
    if (count == 1) emit(pending + " There is " + detail);
    if (count >= 2)
        emit(pending + " There are " + std::to_string(count) + " other instances of you here.  " +
             detail);

    const RoomExtent extent = fillRoom(m, cx, cy, room);
    if (m.tiles[cx][cy] == kOpenDoor) {
        // Replaces pending instead of adding to it: in a doorway with nobody listed, the room's
        // name is not spoken. If a group was listed, its message has already named the room.
        pending = "This is an open doorway.";
    } else {
        // If nobody was listed, pending still names the room, so the name and the size go out as
        // one message; otherwise the size stands alone.
        pending +=
            "  The room is " + std::to_string(extent.size) + " tiles in size.  " + extent.features;
    }
    addmessage(pending);
}

// Runs last in stuffcheck so that the count takes in the rows earlier steps have added. A single
// message is read out in full, while several are only counted: three rows at tick 12 give "tick
// 12.  3 messages." and the coordinates.
void Game::reportTick() {
    const State& s = *state_;
    const std::string head = "tick " + std::to_string(s.clock.tick) + ".  ";
    // The place spoken is the cursor's, which need not be the current self's tile.
    const std::string c = returncoords(s.cursor.cursorx, s.cursor.cursory);
    const size_t rows = s.list1.rows.size();
    if (rows == 0) {
        sayit(head + "no messages.  " + c);
    } else if (rows == 1) {
        sayit(head + s.list1.rows[0] + "  " + c);
    } else {
        sayit(head + std::to_string(rows) + " messages.  " + c);
    }
}

}  // namespace velloq
