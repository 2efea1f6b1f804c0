/*
 * Checks how map text becomes a MapData, and which texts are refused and with what message. Most
 * tests go through readMapText, which reads and checks; readMapValues shows the bare reading, and
 * readMapFile adds the file itself. Small 3 by 3 maps built by helpers carry one fault each, so
 * the message can be tied to its cause. Where layouts are compared, the maps first go through
 * loadmap and the resulting MapStates are compared.
 */
#include "turvane/engine/map_file.h"

#include <gtest/gtest.h>

#include <array>

#include "data_fixtures.h"

namespace {

using namespace turvane;

// With a height of 2, pair k counted from 0 belongs to column k / 2 + 1 and row k % 2 + 1. Pair 2,
// the "2,1", therefore lands on (2,1) as tile 2 with direction 1, north.
TEST(MapFile, PairsRunColumnByColumn) {
    // 3 by 2, start (1,1), base (3,2); pairs a..f are tile codes 0,1,2,3,4,1.
    const MapRead read = readMapValues("3\n2\n1\n1\n3\n2\n0,0\n1,0\n2,1\n3,0\n4,0\n1,2\n");
    // ASSERT, not EXPECT, because the next line dereferences the map.
    ASSERT_TRUE(read.map) << read.error;
    const MapData& m = *read.map;
    EXPECT_EQ(m.tiles(1, 1), 0);
    EXPECT_EQ(m.tiles(1, 2), 1);
    EXPECT_EQ(m.tiles(2, 1), 2);
    EXPECT_EQ(m.tiles(2, 2), 3);
    EXPECT_EQ(m.tiles(3, 1), 4);
    EXPECT_EQ(m.tiles(3, 2), 1);
    EXPECT_EQ(m.dirs(2, 1), dirs::kNorth);
    EXPECT_EQ(m.dirs(3, 2), dirs::kSouth);
    // Too small to play on: refused once checked.
    EXPECT_FALSE(readMapText("3\n2\n1\n1\n3\n2\n0,0\n1,0\n2,1\n3,0\n4,0\n1,2\n").map);
}

TEST(MapFile, PerLineCommaSeparatedOrByteOrderMarkedTheMapIsTheSame) {
    const std::string shipped = turvane_test::readFile(TURVANE_ASSETS "/map1.txt");
    std::string perLine;
    // Only the commas become line ends; the breaks already in the file stay, so each number ends
    // up on its own line.
    for (char c : shipped) perLine += c == ',' ? std::string("\r\n") : std::string(1, c);
    std::string blanks;  // and a mix of blanks and commas on one line
    // A CR LF pair turns into two blanks, so this also covers runs of separators.
    for (char c : shipped) blanks += (c == '\r' || c == '\n') ? ' ' : c;
    const MapRead a = readMapText(shipped), b = readMapText(perLine), c = readMapText(blanks);
    ASSERT_TRUE(a.map && b.map && c.map) << a.error << b.error << c.error;
    MapState fromA, fromB, fromC;
    loadmap(fromA, *a.map);
    loadmap(fromB, *b.map);
    loadmap(fromC, *c.map);
    EXPECT_EQ(fromA, fromB);
    EXPECT_EQ(fromA, fromC);
    EXPECT_EQ(fromA.mapwidth, 12);
    EXPECT_EQ(fromA.nomaploaded, 0);

    // Saved again by an editor that marks its files as UTF-8: the same map.
    const MapRead marked = readMapText("\xEF\xBB\xBF" + shipped);
    // The three bytes in front are the UTF-8 byte order mark, which must not count as part of the
    // first number.
    ASSERT_TRUE(marked.map) << marked.error;
    MapState fromMarked;
    loadmap(fromMarked, *marked.map);
    EXPECT_EQ(fromMarked, fromA);
}

// A valid 3 by 3 map with the given header and cells, column by column.
std::string map3x3(const std::string& header, const std::string& middle = "2,4") {
    // The second line of cells is column 2, so `middle` is the centre cell (2,2). By default that
    // is a path tile heading east, ringed by edge tiles.
    return header + "\n4,0 4,0 4,0\n4,0 " + middle + " 4,0\n4,0 4,0 4,0\n";
}

TEST(MapFile, RefusesWhatWouldNotFitTheGame) {
    // The unchanged map must load, or the refusals below would prove nothing about their one
    // changed value.
    ASSERT_TRUE(readMapText(map3x3("3,3,2,2,2,2")).map);
    // `why` is a fragment of the expected message. The text cut to 30 characters stops right after
    // the centre cell's tile code and comma, so its direction is missing. In the last case the
    // cell (1,1) is no path tile but points west, off the map, and is refused all the same.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "ends"},
        {"22,12,2,2,3,3", "size"},
        {"2,2,1,1,1,1,4,0,4,0,4,0,4,0", "size"},
        {"0,5", "size"},
        {"3,3,2,2,2", "ends"},
        {map3x3("3,3,2,2,2,2").substr(0, 30), "ends"},
        {map3x3("3,3,2,two,2,2"), "not a whole number"},
        {map3x3("3,3,2,2.5,2,2"), "not a whole number"},
        {map3x3("3,3,2,1e400,2,2"), "not a whole number"},
        {map3x3("3,3,2,2,2,2", "inf,4"), "not a whole number"},
        {map3x3("3,3,2,2,2,2", "2,-NaN"), "not a whole number"},
        {map3x3("3,3,4,2,2,2"), "path start"},
        {map3x3("3,3,2,2,2,0"), "base"},
        {map3x3("3,3,2,2,2,2", "5,0"), "unknown code"},
        {map3x3("3,3,2,2,2,2", "2,5"), "unknown direction"},
        {map3x3("3,3,2,2,2,2", "2,-1"), "unknown direction"},
        {"3,3,2,2,2,2\n3,3 4,0 4,0\n4,0 2,0 4,0\n4,0 4,0 4,0\n", "leads off the map"},
    };
    for (const auto& c : cases) {
        const MapRead read = readMapText(c.text);
        EXPECT_FALSE(read.map) << c.text;
        EXPECT_NE(read.error.find(c.why), std::string::npos) << c.text << " -> " << read.error;
    }
}

// A 3 by 3 map starting at (1,1) with its base at (3,3): `dirs` gives the
// direction of every cell, row by row from the top ("E S 0" is row 1).
std::string pathMap(const std::array<std::array<int, 3>, 3>& rows) {
    // The file goes column by column while `rows` is written row by row, hence x outside and
    // rows[y][x] inside. A cell with a direction becomes a path tile, and so does the base at
    // (3,3), which has none.
    std::string text = "3,3,1,1,3,3\n";
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            const int dir = rows[y][x];
            text += (dir != dirs::kNone || (x == 2 && y == 2) ? "2," : "0,") + std::to_string(dir) +
                    " ";
        }
        text += "\n";
    }
    return text;
}

TEST(MapFile, APathThatNeverReachesTheBaseIsRefused) {
    constexpr int N = dirs::kNorth, S = dirs::kSouth, W = dirs::kWest, E = dirs::kEast;
    // This path runs (1,1), (2,1), (3,1), (3,2), (3,3), which shows that the helper can build an
    // accepted map.
    ASSERT_TRUE(readMapText(pathMap({{{E, E, S}, {0, 0, S}, {0, 0, 0}}})).map)
        << readMapText(pathMap({{{E, E, S}, {0, 0, S}, {0, 0, 0}}})).error;
    // No step here leaves the map, so only the walk from the start can find the fault. The loop
    // after a stretch comes back to (2,1) and never to (1,1), so watching for a return to the
    // start alone would miss it.
    const struct {
        const char* what;
        std::array<std::array<int, 3>, 3> rows;
    } cases[] = {
        {"a loop", {{{E, S, 0}, {N, W, 0}, {0, 0, 0}}}},
        {"a loop after a stretch", {{{E, E, S}, {0, N, W}, {0, 0, 0}}}},
        {"a dead end", {{{E, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
        {"a start without a direction", {{{0, E, S}, {0, 0, S}, {0, 0, 0}}}},
        {"two tiles pointing at each other", {{{E, W, 0}, {0, 0, 0}, {0, 0, 0}}}},
    };
    for (const auto& c : cases) {
        const MapRead read = readMapText(pathMap(c.rows));
        EXPECT_FALSE(read.map) << c.what;
        EXPECT_EQ(read.error, "the path from its start never reaches the base") << c.what;
    }
}

TEST(MapFile, MissingFileIsRefusedByName) {
    const MapRead read = readMapFile("/nonexistent/map9.txt");
    EXPECT_FALSE(read.map);
    EXPECT_NE(read.error.find("map9.txt"), std::string::npos);
    EXPECT_EQ(mapFileName(3), "map3.txt");
    EXPECT_EQ(mapFileName(3, "/x"), "/x/map3.txt");
}

TEST(MapFile, AFileFarLargerThanAnyMapIsRefusedUnread) {
    turvane_test::ScratchFolder folder;
    const std::string path = folder.file("map1.txt");
    turvane_test::writeFile(path, turvane_test::readFile(TURVANE_ASSETS "/map1.txt"));
    // The file begins with a valid map and is then stretched to 1 GiB, so the exact message below
    // shows that its size was the reason.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);  // sparse
    const MapRead read = readMapFile(path);
    EXPECT_FALSE(read.map);
    EXPECT_EQ(read.error, path + ": the file is too large to be a map");
}

}  // namespace
