// The spoken description of the tile under the inspection cursor: a self if
// one stands there, else the lowest-numbered character there, else the room
// and its door or switch. It is how the player looks around without spending
// a tick.
#include "velloq/engine/game.h"

namespace velloq {

namespace {

// Words for the action recorded for an earlier self on this tick. An unknown code gives an empty
// text, so only the tile's coordinates are spoken.
const char* otherSelfWords(int action) {
    switch (action) {
        case 0:
            return "This is another you, who is standing still.";
        case 1:
            return "This is another you, who is walking up.";
        case 2:
            return "This is another you, who is walking down.";
        case 3:
            return "This is another you, who is walking left.";
        case 4:
            return "This is another you, who is walking right.";
        case 5:
            return "This is another you, who is preparing to jump through time.";
        case 6:
            return "This is another you, who is moving up to attack someone.";
        case 7:
            return "This is another you, who is moving down to attack someone.";
        case 8:
            return "This is another you, who is moving left to attack someone.";
        case 9:
            return "This is another you, who is moving right to attack someone.";
        default:
            return "";
    }
}

// Picks one of four texts by face, so that the facing, aiming and firing reports share one switch.
// A face outside the four adds nothing to the sentence.
const char* byFacing(int face, const char* up, const char* down, const char* left,
                     const char* right) {
    switch (face) {
        case kUp:
            return up;
        case kDown:
            return down;
        case kLeft:
            return left;
        case kRight:
            return right;
        default:
            return "";
    }
}

}  // namespace

// Builds one text that starts with the tile's coordinates, then speaks it at the first match and
// returns, so a self hides a character and a character hides the room. The state is only read,
// which is why looking around costs no turn.
void Game::saycell() {
    const State& s = *state_;
    const int t = s.clock.tick;
    const int cx = s.cursor.cursorx;
    const int cy = s.cursor.cursory;
    std::string text = returncoords(cx, cy) + ", ";

    const int r = occupied(cx, cy);
    if (r != -1) {
        // selfact is indexed by tick and then self, the reverse of the character tables below,
        // which take the character first.
        text += r == s.selves.selfcount ? "You are currently here."
                                        : otherSelfWords(s.selves.selfact[t][r]);
        sayit(text);
        return;
    }

    const NpcTimelines& n = s.npcs;
    for (int i = 1; i <= n.npccount; ++i) {
        // kNoNpc marks a character who is not there on this tick, so his stored position must not
        // be matched.
        if (n.npcstate[i][t] == kNoNpc || n.npcx[i][t] != cx || n.npcy[i][t] != cy) continue;
        const int face = n.npcface[i][t];
        switch (n.npcstate[i][t]) {
            case kDead:
                text += "There is a dead " + n.npcname[i] + " here.";
                break;
            case kAlive: {
                text += n.npcname[i];
                text += byFacing(face, " facing up.", " facing down.", " facing left.",
                                 " facing right.");
                // The character stands on the cursor's tile, so comparing his goal with cx and cy
                // gives his direction. At C-7 (3, 7) with goal (1, 5) both "walking left" and
                // "walking up" are added; with the goal on his own tile neither is.
                const int gox = n.npcgox[i][t];
                const int goy = n.npcgoy[i][t];
                if (gox < cx) text += " who is walking left.";
                if (gox > cx) text += " who is walking right.";
                if (goy < cy) text += " who is walking up.";
                if (goy > cy) text += " who is walking down.";
                break;
            }
            case kAiming:
                text += n.npcname[i];
                text += byFacing(face, " preparing to shoot up.", " preparing to shoot down.",
                                 " preparing to shoot left.", " preparing to shoot right.");
                break;
            case kJustFired:
                text += n.npcname[i];
                text +=
                    byFacing(face, " who just fired his gun, up.", " who just fired his gun, down.",
                             " who just fired his gun, left.", " who just fired his gun, right.");
                break;
            // A state without words of its own leaves the coordinates alone to be spoken.
            default:
                break;
        }
        sayit(text);
        return;
    }

    // This check must come before roomname and tiles are indexed; 0 and kMapLimit themselves count
    // as on the map. Selves and characters are matched by comparing coordinates, so the character
    // loop above needs no such check.
    if (cx < 0 || cy < 0 || cx > kMapLimit || cy > kMapLimit) {
        sayit(text);
        return;
    }
    text += s.map.roomname[cx][cy];
    const int tile = s.map.tiles[cx][cy];
    // A tile holds one value, so at most one of these sentences is added; other tiles are
    // described by the room name alone.
    if (tile == kSwitch) text += ".  Holding this button keeps a door open.";
    if (tile == kOpenDoor) text += ".  This door is open.";
    if (tile == kClosedDoor) text += ".  This door is closed.";
    sayit(text);
}

}  // namespace velloq
