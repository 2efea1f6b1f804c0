// The room fill against the plain form of its rule: repeated passes over the
// whole map until one changes nothing.
#include "velloq/engine/roomfill.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "velloq/engine/game.h"

namespace velloq::test {
namespace {

// Marks are 0 for untouched, 1 for part of the room and 2 for a listed feature. Only tiles marked
// 1 inside the map spread further; a border tile just outside can be marked and counted but leads
// nowhere.
RoomExtent passesOverTheMap(MapGrid& m, int cx, int cy, const std::string& room) {
    for (int x = 1; x <= m.mapw; ++x)
        for (int y = 1; y <= m.maph; ++y) m.floodmark[x][y] = 0;
    // The start is marked whatever its name, and the loop does not count it.
    m.floodmark[cx][cy] = 1;
    RoomExtent extent;
    // Indexed by tile code; the two null entries are tiles that are not listed.
    const char* words[] = {nullptr,           nullptr,        "Open door at ",
                           "Closed door at ", "Computer at ", "Door switch at "};
    // Marks only go from 0 upwards within this loop, so a pass without changes must come.
    for (bool changed = true; changed;) {
        changed = false;
        for (int x = 1; x <= m.mapw; ++x) {
            for (int y = 1; y <= m.maph; ++y) {
                if (m.floodmark[x][y] != 1) continue;
                const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& [nx, ny] : around) {
                    if (nx > kMapLimit || ny > kMapLimit || m.floodmark[nx][ny] != 0) continue;
                    if (m.roomname[nx][ny] == room) {
                        m.floodmark[nx][ny] = 1;
                        changed = true;
                        ++extent.size;
                    }
                    // Not an alternative to the name test: a computer bearing the room's name is
                    // counted, then listed, and its final mark of 2 stops the fill from spreading
                    // through it.
                    if (words[m.tiles[nx][ny]]) {
                        m.floodmark[nx][ny] = 2;
                        changed = true;
                        extent.features += words[m.tiles[nx][ny]] + returncoords(nx, ny) + ".  ";
                    }
                }
            }
        }
    }
    return extent;
}

TEST(VelloqRoomFill, FindsWhatPassesOverTheMapFind) {
    // A fixed seed gives the same maps on every run, so a failing round number can be reproduced.
    std::mt19937 random(2024);
    const char* names[] = {"the room", "the room", "the room", "wall", ""};
    for (int round = 0; round < 300; ++round) {
        auto a = std::make_unique<MapGrid>();
        // Every fiftieth round uses the largest map, where neighbours can fall beyond kMapLimit.
        const bool full = round % 50 == 0;
        a->mapw = full ? kMapLimit : 1 + static_cast<int>(random() % 30);
        a->maph = full ? kMapLimit : 1 + static_cast<int>(random() % 30);
        // Tiles outside the map's size are filled as well, so a difference in handling the border
        // shows.
        for (int x = 0; x <= kMapLimit; ++x) {
            for (int y = 0; y <= kMapLimit; ++y) {
                a->roomname[x][y] = names[random() % 5];
                a->tiles[x][y] = random() % 4 == 0 ? static_cast<int>(random() % 6) : kFloor;
            }
        }
        const int cx = 1 + static_cast<int>(random() % a->mapw);
        const int cy = 1 + static_cast<int>(random() % a->maph);
        // Copied before the fill, which writes its marks into the grid it is given.
        auto b = std::make_unique<MapGrid>(*a);
        const RoomExtent fast = fillRoom(*a, cx, cy, "the room");
        const RoomExtent plain = passesOverTheMap(*b, cx, cy, "the room");
        ASSERT_EQ(fast.size, plain.size) << round;
        ASSERT_EQ(fast.features, plain.features) << round;
        ASSERT_EQ(a->floodmark, b->floodmark) << round;
    }
}

}  // namespace
}  // namespace velloq::test
