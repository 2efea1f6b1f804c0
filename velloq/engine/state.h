// Velloq's whole game state: the fixed-size timelines of the player's selves
// and of the characters, the mission map, the switch-door links, the mission
// event slots, the counters and the message list of the current tick. Tables
// run from 0 to their last index (kLastTick and the like), the numbers the
// rules and files count by, and never change size; an element that was never
// written reads as 0 or the empty text.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace velloq {

inline constexpr int kLastTick = 999;
inline constexpr int kLastSelf = 50;
inline constexpr int kLastNpc = 20;
inline constexpr int kMapLimit = 100;
inline constexpr int kLastLink = 100;
inline constexpr int kLastEvent = 20;
// The most turns a game holds: each of the 51 selves lives at most from tick 0
// to the last. The life-tick counter stays there, and a save beyond it is damaged.
inline constexpr int kMostLifeTicks = (kLastSelf + 1) * kLastTick;

// Actions recorded in `selfact`.
inline constexpr int kAbsent = -1;
inline constexpr int kStandStill = 0;
inline constexpr int kJumpAway = 5;
inline constexpr int kLastAction = 9;  // 6 to 9: the steps 1 to 4 that became attacks

// Facings in `npcface`, also the directions of a step.
inline constexpr int kUp = 1;
inline constexpr int kDown = 2;
inline constexpr int kLeft = 3;
inline constexpr int kRight = 4;

// Character states in `npcstate`.
inline constexpr int kNoNpc = 0;
inline constexpr int kAlive = 1;
inline constexpr int kDead = 2;
inline constexpr int kAiming = 4;
inline constexpr int kJustFired = 5;

// Tile codes in `tiles`.
inline constexpr int kFloor = 0;
inline constexpr int kWall = 1;
inline constexpr int kOpenDoor = 2;
inline constexpr int kClosedDoor = 3;
inline constexpr int kComputer = 4;
inline constexpr int kSwitch = 5;

// The one kind of character that carries a gun.
inline constexpr const char* kArmedGuard = "Armed guard";
// The room name that marks plain walls.
inline constexpr const char* kWallName = "wall";

template <class T, int LastA, int LastB>
using Table = std::array<std::array<T, LastB + 1>, LastA + 1>;

// Indexed [tick][self].
struct SelfTimelines {
    Table<int, kLastTick, kLastSelf> selfact{};
    Table<int, kLastTick, kLastSelf> selfx{};
    Table<int, kLastTick, kLastSelf> selfy{};
    Table<int, kLastTick, kLastSelf> selfcarry{};
    Table<int, kLastTick, kLastSelf> selfstamp{};
    int selfcount = 0;  // the current self; 0 .. selfcount-1 are the past selves
};

// Indexed [character][tick]; character 0 is never used.
struct NpcTimelines {
    Table<int, kLastNpc, kLastTick> npcstate{};
    Table<int, kLastNpc, kLastTick> npcx{};
    Table<int, kLastNpc, kLastTick> npcy{};
    Table<int, kLastNpc, kLastTick> npcgox{};
    Table<int, kLastNpc, kLastTick> npcgoy{};
    Table<int, kLastNpc, kLastTick> npcface{};
    std::array<std::string, kLastNpc + 1> npcname{};
    int npccount = 0;
};

// Indexed [x][y]; the map uses 1..mapw by 1..maph, row 1 at the top.
struct MapGrid {
    Table<int, kMapLimit, kMapLimit> tiles{};
    Table<std::string, kMapLimit, kMapLimit> roomname{};
    Table<int, kMapLimit, kMapLimit> floodmark{};
    int mapw = 0;
    int maph = 0;
    int startx = 0;
    int starty = 0;
};

// A linked door is open exactly while a present self stands on its switch.
struct SwitchLinks {
    std::array<int, kLastLink + 1> switchx{};
    std::array<int, kLastLink + 1> switchy{};
    std::array<int, kLastLink + 1> doorx{};
    std::array<int, kLastLink + 1> doory{};
    int linkcount = 0;
};

// Slots 1..20; the mission scripts own their meaning. -1 = not happened.
struct EventSlots {
    std::array<int, kLastEvent + 1> evflag{};
    std::array<std::string, kLastEvent + 1> evtext{};
};

struct Clock {
    int tick = 0;
    int maxtick = 0;   // farthest tick reached: the upper bound of a jump
    int lifetick = 0;  // the player's own elapsed ticks, never lowered by a jump
};

struct Cursor {
    int cursorx = 0;
    int cursory = 0;
};

// Which mission runs and where the menus stand; the menus themselves belong
// to the program.
struct MissionFlow {
    int mission = 0;  // 0 none, 1 or 2 a mission, 3 the map editor
    int menustate = 1;
    int menuitem = 0;
    int haltcheck = 0;     // set by the mission scripts when a mission ends
    std::string lastroom;  // room described last
};

// The messages of the current tick, in the order they were added, and the
// row the message keys last spoke (-1 none).
struct MessageList {
    std::vector<std::string> rows;
    int selected = -1;

    void clear() {
        rows.clear();
        selected = -1;
    }
};

struct State {
    SelfTimelines selves;
    NpcTimelines npcs;
    MapGrid map;
    SwitchLinks links;
    EventSlots events;
    Clock clock;
    Cursor cursor;
    MissionFlow flow;
    MessageList list1;
    std::string savedversion;
};

// The start values the program's load handler gives the game state: the
// walled 12 by 20 placeholder grid, no mission, the main menu, no events.
void setStartValues(State& s);

}  // namespace velloq
