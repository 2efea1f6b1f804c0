/*
 * Checks the text picture of the map, both as the lines mapDumpLines builds and as the file the
 * backquote key writes. The lines are a heading, a blank, one row of letters for each inner row,
 * and then kLegend, so the border is left out. The key speaks one phrase for success and another
 * for failure and ends the press in both cases, while a different key passes on and writes
 * nothing.
 */
#include "turvane/shell/map_dump.h"

#include <fstream>
#include <sstream>

#include "tests/turvane/explore/explore_fixture.h"

namespace turvane::explore_test {
namespace {

using Strings = std::vector<std::string>;

std::string readBytes(const std::string& path) {
    // Binary mode keeps the CR of each CR LF, which a text-mode read may drop on some platforms.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const Strings kLegend = {"",
                         "L = Land that can be built upon",
                         "W = Water you can't build on",
                         "P = Path enemies travel",
                         "R = Rifle tower",
                         "C = Cannon tower",
                         "S = Sniper tower",
                         "M = Microwave tower",
                         "F = Frost tower",
                         "V = Relativity tower"};

class MapDumpTest : public ExploreFixture {
  protected:
    MapDumpTest() { setUpGame(); }
};

TEST_F(MapDumpTest, InnerTilesByLetterTowersOverTheirTile) {
    placeTower(1, towers::kRelativity, 3, 2);
    placeTower(2, towers::kFrost, 5, 4);
    placeTower(3, towers::kCannon, 2, 4);
    state.towers[3].towertype = towers::kFree;  // sold: its land shows again
    state.map.tilemap(6, 5) = 9;                // a code with no letter shortens the line
    // The last row has four letters: (6,5) is skipped, and the W is the water at (4,5).
    Strings expected = {"Text read out of the current game", "", "LVLLL", "PPPPP", "LLLFL", "LLWL"};
    expected.insert(expected.end(), kLegend.begin(), kLegend.end());
    EXPECT_EQ(mapDumpLines(state), expected);
}

TEST_F(MapDumpTest, TheKeyRewritesTheWholeFileWithCrLf) {
    // The unnamed stream closes at the end of this statement, so the old text is on disk before
    // the key writes.
    std::ofstream(file("output.txt")) << "an older and much longer file\n";
    EXPECT_EQ(mapDumpKey(services, keys::kBackquote), KeyFlow::EndPress);
    EXPECT_EQ(queued(), Strings{"lifelost.wav 20"});
    std::string expected = "Text read out of the current game\r\n\r\n";
    for (const char* row : {"LLLLL", "PPPPP", "LLLLL", "LLWLL"})
        expected += row + std::string("\r\n");
    for (const std::string& line : kLegend) expected += line + "\r\n";
    EXPECT_EQ(readBytes(file("output.txt")), expected);
}

TEST_F(MapDumpTest, AFailedWriteIsToldAndPlayGoesOn) {
    std::filesystem::create_directory(file("output.txt"));  // cannot be replaced by a file
    const auto problem = writeMapDump(state, file("output.txt"));
    EXPECT_TRUE(problem.has_value());
    EXPECT_EQ(mapDumpKey(services, keys::kBackquote), KeyFlow::EndPress);
    EXPECT_EQ(queued(), Strings{"mapnotwritten.wav 20"});
    EXPECT_EQ(state.menu.menustate, menus::kPlaying);
    // A default-constructed directory_iterator is the end, so equality means an empty folder.
    EXPECT_EQ(std::filesystem::directory_iterator(file("output.txt")),
              std::filesystem::directory_iterator());  // nothing half-written left inside
}

TEST_F(MapDumpTest, OtherKeysPassOn) {
    EXPECT_EQ(mapDumpKey(services, 191), KeyFlow::Continue);
    EXPECT_FALSE(std::filesystem::exists(file("output.txt")));
}

}  // namespace
}  // namespace turvane::explore_test
