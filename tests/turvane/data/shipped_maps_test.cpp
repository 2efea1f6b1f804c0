// The four maps shipped with the game: each must be a playable field.
#include <gtest/gtest.h>

#include <set>

#include "data_fixtures.h"
#include "turvane/engine/map_file.h"

namespace {

using namespace turvane;

// A map that can't be read is recorded as a failure here, and an empty map is returned so the
// caller has something to work with. ASSERT_TRUE can't be used, since it needs a function that
// returns void.
MapData shippedMap(int number) {
    const MapRead read = readMapFile(mapFileName(number, TURVANE_ASSETS));
    EXPECT_TRUE(read.map) << read.error;
    return read.map.value_or(MapData{});
}

// Follows the directions tile by tile from start to base, then compares the tiles visited with the
// number of path tiles on the map. Equal numbers mean that no path tile lies off the route.
TEST(ShippedMaps, EachPathLeadsFromTheStartToTheBaseOnce) {
    for (int number = 1; number <= kMapCount; ++number) {
        SCOPED_TRACE("map" + std::to_string(number));
        const MapData m = shippedMap(number);
        int pathTiles = 0;
        for (int x = 1; x <= m.width; ++x)
            for (int y = 1; y <= m.height; ++y) pathTiles += m.tiles(x, y) == tiles::kPath;

        std::set<std::pair<int, int>> visited;
        int x = m.startx, y = m.starty;
        while (!(x == m.endx && y == m.endy)) {
            ASSERT_EQ(m.tiles(x, y), tiles::kPath) << x << "," << y;
            // insert reports false for a tile already visited. Without this stop, directions that
            // lead in a circle would keep the loop running forever.
            ASSERT_TRUE(visited.insert({x, y}).second) << "revisits " << x << "," << y;
            const int dir = m.dirs(x, y);
            ASSERT_NE(dir, dirs::kNone) << x << "," << y;
            x += dirs::dx(dir);
            y += dirs::dy(dir);
        }
        // The loop ends on reaching the base without recording it, so it is added here; otherwise
        // the count would be one short.
        visited.insert({x, y});
        EXPECT_EQ(m.tiles(x, y), tiles::kPath);
        EXPECT_EQ(static_cast<int>(visited.size()), pathTiles) << "path tiles off the path";
        // Monsters leave the base onto the ring.
        const int base = m.dirs(m.endx, m.endy);
        EXPECT_EQ(m.tiles(m.endx + dirs::dx(base), m.endy + dirs::dy(base)), tiles::kEdge);
    }
}

TEST(ShippedMaps, EachHasItsRingWaterAndLandToBuildOn) {
    std::set<std::pair<int, int>> sizes;
    for (int number = 1; number <= kMapCount; ++number) {
        SCOPED_TRACE("map" + std::to_string(number));
        const MapData m = shippedMap(number);
        sizes.insert({m.width, m.height});
        int water = 0, buildable = 0;
        for (int x = 1; x <= m.width; ++x) {
            for (int y = 1; y <= m.height; ++y) {
                const bool ring = x == 1 || y == 1 || x == m.width || y == m.height;
                // Comparing the two conditions checks both directions at once: the border must be
                // edge tiles, and no edge tile may lie inside.
                EXPECT_EQ(m.tiles(x, y) == tiles::kEdge, ring) << x << "," << y;
                water += m.tiles(x, y) == tiles::kWater;
                if (!tiles::isLand(m.tiles(x, y))) continue;
                bool besidePath = false;  // land within a rifle's first range of the path
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        besidePath |= m.tiles(x + dx, y + dy) == tiles::kPath;
                // Adds 1 for a land tile with at least one path tile among its neighbours, however
                // many there are.
                buildable += besidePath;
            }
        }
        EXPECT_GT(water, 0);
        EXPECT_GE(buildable, 12);
    }
    EXPECT_EQ(sizes.size(), 4u) << "the maps differ in size";
    EXPECT_TRUE(sizes.count({21, 21}));
}

}  // namespace
