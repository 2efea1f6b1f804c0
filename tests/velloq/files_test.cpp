// Map files and saved games: their layouts, the shipped maps, round trips,
// the older version's rule, both line ends, and damaged files and names that
// leave the running game untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fixture.h"
#include "layout.h"
#include "platform/core/leftover_temporaries.h"
#include "platform/core/textfile.h"
#include "tests/support/unreadable_file.h"
#include "tests/support/unwritable_file.h"
#include "velloq/engine/mapfile.h"
#include "velloq/engine/own_files.h"

namespace velloq::test {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    return platform::readWholeFile(path.string());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps the line ends exactly as given, which the byte comparisons need.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The last line gets its end too, as in the files the game writes.
std::string joinLines(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A two-tile map with no characters and no links, whose event slots hold
// values that must never be used.
std::vector<std::string> tinyMap() {
    // By index: 1 and 2 are the start, 3 and 4 the width 2 and height 1, 5 to 8 a code and a room
    // name for each tile, 9 the character count and 10 the link count. Tests below replace lines
    // by these numbers, so a line added here shifts them all.
    std::vector<std::string> lines = {"",  "1",    "1", "2", "1", "0", "the hall, north end",
                                      "1", "wall", "0", "0"};
    // Each event slot takes two lines, its flag and its title, so slot i, counted from 0, begins
    // at index 11 + 2 * i.
    for (int i = 1; i <= kLastEvent; ++i) {
        lines.push_back("7");
        lines.push_back("an old title, with a comma");
    }
    return lines;
}

// A game in a folder of its own, with the shipped maps beside it.
struct Folder {
    explicit Folder(const std::string& name) : path(folderWithMaps(name)), game(path) {
        // Texts the game speaks are collected in order instead of being voiced.
        game.setSeams({[this](const std::string& text) { said.push_back(text); }, {}});
    }
    // Runs also when a failed ASSERT leaves the test early, so no folder stays behind.
    ~Folder() { fs::remove_all(path); }
    std::string saved(const std::string& name) {
        // EXPECT rather than ASSERT, since ASSERT can only return from a function without a
        // result. After a failed save the read still goes on.
        EXPECT_TRUE(game.savegame(name).ok);
        return readBytes(fs::path(path) / name);
    }
    fs::path file(const std::string& name) const { return fs::path(path) / name; }

    // Members are built in the order of their declaration, and game is built from path, so path
    // has to stay first.
    std::string path;
    Game game;
    std::vector<std::string> said;
};

TEST(VelloqMapFile, AMapWithoutCharactersOrLinksLoadsAndStartsClean) {
    Folder f("tiny_map");
    writeBytes(f.file("map7"), joinLines(tinyMap()));
    State& s = f.game.state();
    // Leftovers of a game under way. They are set to other values so that the zeros checked below
    // can only come from loading.
    s.clock = {40, 60, 70};
    s.selves.selfcount = 3;
    const FileOutcome outcome = f.game.loadmap(7);
    ASSERT_TRUE(outcome.ok) << outcome.detail;
    EXPECT_EQ(s.map.mapw, 2);
    EXPECT_EQ(s.map.roomname[1][1], "the hall, north end");
    EXPECT_EQ(s.map.tiles[2][1], kWall);
    EXPECT_EQ(s.npcs.npccount, 0);
    EXPECT_EQ(s.links.linkcount, 0);
    // The file held 7 and a title in every slot, so -1 and an empty text show that the stored
    // values were dropped.
    for (int i = 1; i <= kLastEvent; ++i) {
        EXPECT_EQ(s.events.evflag[i], -1);
        EXPECT_EQ(s.events.evtext[i], "");
    }
    EXPECT_EQ(s.clock.tick, 0);
    EXPECT_EQ(s.clock.maxtick, 0);
    EXPECT_EQ(s.clock.lifetick, 0);
    EXPECT_EQ(s.selves.selfcount, 0);
    EXPECT_EQ(s.selves.selfact[0][0], kStandStill);
    EXPECT_EQ(s.cursor.cursorx, 1);
    // The placeholder grid beyond the small map is left as it was.
    EXPECT_EQ(s.map.tiles[12][20], kWall);
    EXPECT_EQ(s.map.tiles[5][5], kFloor);

    // Written back, only the event slots differ: they were reset on loading.
    ASSERT_TRUE(f.game.savemap(8).ok);
    std::vector<std::string> expected = tinyMap();
    expected[5] = "";  // a floor tile is written as an empty line, and read either way
    for (int i = 0; i < kLastEvent; ++i) {
        expected[11 + 2 * i] = "-1";
        expected[12 + 2 * i] = "";
    }
    // Comparing the whole file also covers the order of the lines and their CR LF ends.
    EXPECT_EQ(readBytes(f.file("map8")), joinLines(expected));
}

TEST(VelloqMapFile, TheShippedMapsAreWhatTheirLayoutsMake) {
    // Each layout is parsed, written as a map and compared byte for byte with the shipped one. A
    // change to a layout therefore needs its map written anew, and a map edited by hand fails
    // here.
    for (const char* name : {"map1", "map2"}) {
        auto state = std::make_unique<State>();
        layout::parseLayout(readBytes(fs::path(VELLOQ_LAYOUTS) / (std::string(name) + ".layout")),
                            *state);
        const fs::path out = fs::temp_directory_path() / ("velloq_layout_" + std::string(name));
        {
            // The writer is committed and gone before the file is read back.
            platform::TextFileWriter writer(out.string());
            writeMap(*state, writer);
            writer.commit();
        }
        EXPECT_EQ(readBytes(out), readBytes(fs::path(VELLOQ_ASSETS) / name)) << name;
        fs::remove(out);
    }
}

// Border tiles all block, and the named tiles hold what the scripts expect.
void expectClosedMap(const State& s) {
    // The top and bottom rows are walked first, then the left and right columns. The coordinate is
    // printed with a failure to show where the border is open.
    for (int x = 1; x <= s.map.mapw; ++x) {
        EXPECT_EQ(s.map.tiles[x][1], kWall) << x;
        EXPECT_EQ(s.map.tiles[x][s.map.maph], kWall) << x;
    }
    for (int y = 1; y <= s.map.maph; ++y) {
        EXPECT_EQ(s.map.tiles[1][y], kWall) << y;
        EXPECT_EQ(s.map.tiles[s.map.mapw][y], kWall) << y;
    }
    EXPECT_GE(s.links.linkcount, 1);
}

TEST(VelloqMapFile, TheShippedMapsHoldWhatTheMissionsNeed) {
    Game g(VELLOQ_ASSETS);
    ASSERT_TRUE(g.beginmission(1).ok);
    // A reference into the game, so after the second beginmission the same name shows the map of
    // mission 2.
    const State& s = g.state();
    expectClosedMap(s);
    EXPECT_EQ(s.map.roomname[3][7], "the lab");
    // Spelling out the first pair gives the list its element type; the others follow from it.
    for (auto [x, y] : {std::pair{4, 5}, {4, 6}, {5, 2}, {5, 3}})
        EXPECT_EQ(s.map.tiles[x][y], kOpenDoor);
    for (auto [x, y] : {std::pair{5, 5}, {5, 6}}) EXPECT_EQ(s.map.tiles[x][y], kClosedDoor);
    for (auto [x, y] : {std::pair{14, 8}, {13, 2}, {6, 5}, {6, 6}})
        EXPECT_EQ(s.map.tiles[x][y], kComputer);
    EXPECT_EQ(s.map.roomname[7][1], "the exit");
    EXPECT_EQ(s.map.roomname[2][2], "the cell block");
    // Characters are checked by their number, so the order in which a map lists them matters as
    // well as their names.
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(s.npcs.npcname[i], "Guard");
    EXPECT_EQ(s.npcs.npcname[8], "Supervisor");

    ASSERT_TRUE(g.beginmission(2).ok);
    expectClosedMap(s);
    EXPECT_EQ(s.map.tiles[9][9], kComputer);
    EXPECT_EQ(s.map.tiles[2][9], kClosedDoor);
    EXPECT_EQ(s.map.tiles[3][9], kClosedDoor);
    EXPECT_EQ(s.map.roomname[4][12], "the elevator");
    EXPECT_EQ(s.map.roomname[4][13], "the elevator");
    EXPECT_EQ(s.npcs.npcname[1], kArmedGuard);
}

TEST(VelloqMapFile, ADamagedMapIsRefusedAndTheGameGoesOn) {
    // The replaced values sit just outside what is allowed or are no plain whole number: the start
    // column 5 lies beyond the width 2, and 1e400 is more than a double can hold.
    const struct {
        const char* what;
        size_t line;  // 0-based line to replace, or past the end to cut the file there
        const char* text;
    } cases[] = {
        {"cut short", 20, nullptr},
        {"no size", 3, "0"},
        {"too wide", 3, "101"},
        {"start outside", 1, "5"},
        {"tile code", 5, "6"},
        {"word for a number", 9, "none"},
        {"too many characters", 9, "21"},
        {"fraction", 10, "1.5"},
        {"huge", 10, "99999999999999999999"},
        {"beyond a double", 10, "1e400"},
        {"infinity", 3, "inf"},
    };
    for (const auto& c : cases) {
        Folder f("bad_map");
        std::vector<std::string> lines = tinyMap();
        if (c.text) {
            lines[c.line] = c.text;
        } else {
            lines.resize(c.line);
        }
        writeBytes(f.file("map7"), joinLines(lines));
        // A game in progress, at tick 1 on a map 15 wide, gives the refused load something to
        // spoil. A map must be read and checked as a whole before any of it reaches the running
        // state.
        ASSERT_TRUE(f.game.beginmission(1).ok);
        ASSERT_TRUE(f.game.step(kRight));
        const FileOutcome outcome = f.game.beginmission(7);
        EXPECT_FALSE(outcome.ok) << c.what;
        // Every kind of damage is spoken in the same sentence; what exactly was wrong goes into
        // detail.
        EXPECT_EQ(outcome.spoken, "The map file map7 is damaged, so the mission cannot start.")
            << c.what;
        EXPECT_FALSE(outcome.detail.empty());
        EXPECT_EQ(f.game.state().flow.mission, 1) << c.what;
        EXPECT_EQ(f.game.state().clock.tick, 1) << c.what;
        EXPECT_EQ(f.game.state().map.mapw, 15) << c.what;
    }
    Folder f("missing_map");
    const FileOutcome missing = f.game.loadmap(5);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.spoken, "The map file map5 cannot be found in the Velloq directory.");
}

// Mission 1 a few turns and a jump in, with a message holding commas.
struct SavedGame : Folder {
    explicit SavedGame(const std::string& name) : Folder(name) {
        EXPECT_TRUE(game.beginmission(1).ok);
        // Four steps reach tick 4 and the jump goes back to 3, which leaves one past self. The &&
        // stops at the first move that is refused, and the EXPECT then reports it.
        EXPECT_TRUE(game.step(kRight) && game.step(kRight) && game.step(kDown) &&
                    game.step(kDown) && game.timejump("3"));
        game.addmessage("Commas, blanks  and all, survive.");
    }
};

TEST(VelloqSaveFile, SaveLoadSaveGivesTheSameBytes) {
    SavedGame a("round_trip");
    const std::string first = a.saved("my game");
    EXPECT_EQ(first.find('\n'), first.find("\r\n") + 1);  // CR LF line ends
    // rfind with position 0 looks only at the beginning, so this asks whether the save starts with
    // these lines: version, mission 1, tick 3 and two more counters.
    EXPECT_EQ(first.rfind("1.3b\r\n1\r\n3\r\n4\r\n1\r\n", 0), 0u);

    // A second Game on the same folder shares no memory with the first, so what it holds can only
    // come from the files.
    Game b(a.path);
    const FileOutcome outcome = b.loadgame("my game");
    ASSERT_TRUE(outcome.ok) << outcome.detail;
    const State& s = b.state();
    EXPECT_EQ(s.savedversion, "1.3b");
    EXPECT_EQ(s.flow.mission, 1);
    EXPECT_EQ(s.clock.tick, 3);
    EXPECT_EQ(s.selves.selfcount, 1);
    EXPECT_EQ(s.list1.rows.back(), "Commas, blanks  and all, survive.");
    EXPECT_EQ(s.links.linkcount, 1);  // from the map
    // Loading puts the cursor on the present self, number 1 at tick 3; the position arrays take
    // the tick first.
    EXPECT_EQ(s.cursor.cursorx, s.selves.selfx[3][1]);
    EXPECT_EQ(s.cursor.cursory, s.selves.selfy[3][1]);
    ASSERT_TRUE(b.savegame("again").ok);
    // Anything lost or changed while loading would show up in this second file.
    EXPECT_EQ(readBytes(a.file("again")), first);
}

TEST(VelloqSaveFile, AGameWithoutMessagesEndsWithACountOfNothing) {
    Folder f("no_messages");
    ASSERT_TRUE(f.game.beginmission(2).ok);
    const std::string bytes = f.saved("fresh");
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "\r\n-1\r\n0\r\n");
    // Self 0 at tick 0 stands still at the start: the action and the carried
    // item are 0, written as empty lines; the counters keep their digits.
    EXPECT_EQ(bytes.rfind("1.3b\r\n2\r\n0\r\n0\r\n0\r\n\r\n", 0), 0u);
    // Every self but the first is absent at every tick.
    Game b(f.path);
    ASSERT_TRUE(b.loadgame("fresh").ok);
    EXPECT_EQ(b.state().selves.selfact[0][1], kAbsent);
    EXPECT_EQ(b.state().selves.selfact[999][50], kAbsent);
    EXPECT_TRUE(b.state().list1.rows.empty());
}

// As an editor may leave them: either line end, and a byte-order mark before
// the first line of a save or a map.
TEST(VelloqSaveFile, BothLineEndsAndAByteOrderMarkAreRead) {
    SavedGame a("line_ends");
    std::string bytes = a.saved("crlf");
    std::string lf;
    for (char c : bytes)
        if (c != '\r') lf += c;
    // The three bytes in front are the UTF-8 byte-order mark. Left in place, they would become
    // part of the version line.
    writeBytes(a.file("lf"), "\xEF\xBB\xBF" + lf);
    // Loading a save also reads the map of its mission, so the map gets the mark too.
    writeBytes(a.file("map1"), "\xEF\xBB\xBF" + readBytes(a.file("map1")));
    Game b(a.path);
    ASSERT_TRUE(b.loadgame("lf").ok);
    EXPECT_EQ(b.state().savedversion, "1.3b");
    ASSERT_TRUE(b.savegame("crlf again").ok);
    // The format read does not carry over: the new save has CR LF ends and no mark.
    EXPECT_EQ(readBytes(a.file("crlf again")), bytes);
}

TEST(VelloqSaveFile, TheOlderVersionWithoutAMissionLineIsMissionOne) {
    SavedGame a("old_version");
    std::string bytes = a.saved("new");
    const std::string old = "0.5b\r\n\r\n" + bytes.substr(bytes.find("\r\n1\r\n") + 5);
    writeBytes(a.file("old"), old);
    Game b(a.path);
    // Mission 2 is loaded first, so a mission number or a map merely left standing would be
    // noticed.
    ASSERT_TRUE(b.beginmission(2).ok);
    const FileOutcome outcome = b.loadgame("old");
    ASSERT_TRUE(outcome.ok) << outcome.detail;
    EXPECT_EQ(b.state().flow.mission, 1);
    EXPECT_EQ(b.state().savedversion, "0.5b");
    EXPECT_EQ(b.state().map.mapw, 15);  // map 1, not the map 2 loaded before

    // Only that version may leave the mission out.
    writeBytes(a.file("no mission"), "1.3b\r\n\r\n" + old.substr(8));
    // The same content as the old save with only the version changed: substr(8) dropped the old
    // version line and the empty line, 6 + 2 bytes.
    EXPECT_FALSE(b.loadgame("no mission").ok);
}

TEST(VelloqSaveFile, AMissionTwoGameLoadsMapTwo) {
    Folder f("mission_two");
    ASSERT_TRUE(f.game.beginmission(2).ok);
    ASSERT_TRUE(f.game.step(kRight));
    f.saved("two");
    Game b(f.path);
    // Starting from mission 1 makes the load exchange the map: the width goes from 15 to 14, and
    // the switch position also comes from the map of mission 2.
    ASSERT_TRUE(b.beginmission(1).ok);
    ASSERT_TRUE(b.loadgame("two").ok);
    EXPECT_EQ(b.state().flow.mission, 2);
    EXPECT_EQ(b.state().map.mapw, 14);
    EXPECT_EQ(b.state().links.switchx[1], 13);
}

TEST(VelloqSaveFile, ADamagedSaveLeavesTheRunningGameAlone) {
    SavedGame a("damaged");
    const std::string good = a.saved("good");
    // One step past the good save, so a damaged copy that was applied even in part would differ
    // from the running game.
    ASSERT_TRUE(a.game.step(kUp));
    const std::string before = a.saved("before");
    // The five opening lines take 18 bytes, so the first line end from byte 20 on lies beyond the
    // counters, among the timelines.
    const size_t selves = good.find("\r\n", 20);
    // Byte 9 is the tick, after 6 bytes of version line and 3 of mission line; that is where the
    // cases for mission 3 and tick 1000 cut. Cutting 4 bytes past the last "-1" leaves the file
    // without its message count.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the timelines", good.substr(0, good.size() / 3)},
        {"cut before the messages", good.substr(0, good.rfind("-1\r\n") + 4)},
        {"a message short", good.substr(0, good.rfind("Commas"))},
        {"mission 3", "1.3b\r\n3\r\n" + good.substr(9)},
        {"tick 1000", good.substr(0, 9) + "1000" + good.substr(10)},
        {"a word", good.substr(0, selves) + "\r\nabc" + good.substr(selves)},
        {"not a save at all", "hello\r\nworld\r\n"},
    };
    for (const auto& c : cases) {
        writeBytes(a.file("bad"), c.bytes);
        const FileOutcome outcome = a.game.loadgame("bad");
        EXPECT_FALSE(outcome.ok) << c.what;
        EXPECT_EQ(outcome.spoken,
                  "That file is not a Velloq saved game, or it is damaged.  Nothing was loaded.")
            << c.what;
        // The state is compared by saving it again: equal bytes mean that nothing a save records
        // has changed.
        EXPECT_EQ(a.saved("after"), before) << c.what;
    }
}

TEST(VelloqSaveFile, EveryCounterAtItsMostPlaysOnAndLoadsAgain) {
    // Each case sets a counter to its most directly, since playing up to it would take far too
    // long, and then tries the turn that would raise it.
    const struct {
        const char* what;
        void (*atMost)(State&);
        bool (*turn)(Game&);
        bool moves;  // whether the turn is taken or refused
    } cases[] = {
        {"life ticks", [](State& s) { s.clock.lifetick = kMostLifeTicks; },
         [](Game& g) { return g.wait(); }, true},
        {"tick", [](State& s) { s.clock.tick = s.clock.maxtick = kLastTick; },
         [](Game& g) { return g.wait(); }, false},
        {"self count", [](State& s) { s.selves.selfcount = kLastSelf; },
         [](Game& g) { return g.timejump("0"); }, false},
    };
    for (const auto& c : cases) {
        Folder a("counters");
        ASSERT_TRUE(a.game.beginmission(1).ok);
        c.atMost(a.game.state());
        ASSERT_TRUE(a.game.savegame("at most").ok) << c.what;
        Game b(a.path);
        ASSERT_TRUE(b.loadgame("at most").ok) << c.what;
        // At the last tick the wait is refused, and at the last self the jump is. With the life
        // ticks at their most the turn is still taken, so the reader must accept the save made
        // after it.
        EXPECT_EQ(c.turn(b), c.moves) << c.what;
        ASSERT_TRUE(b.savegame("a turn on").ok) << c.what;
        // The Game is a temporary that is gone after this statement, while the outcome is an
        // object of its own and can still be read.
        const FileOutcome again = Game(a.path).loadgame("a turn on");
        EXPECT_TRUE(again.ok) << c.what << ": " << again.detail;
    }
    // A counter no game reaches is damage: the next turn would overflow it.
    SavedGame a("counter_beyond");
    a.game.state().clock.lifetick = INT_MAX;
    // Saving does not check the counter; the range is enforced on loading.
    ASSERT_TRUE(a.game.savegame("beyond").ok);
    const FileOutcome beyond = a.game.loadgame("beyond");
    EXPECT_FALSE(beyond.ok);
    EXPECT_NE(beyond.detail.find("life ticks 2147483647 is out of range"), std::string::npos)
        << beyond.detail;
}

TEST(VelloqSaveFile, NamesThatAreNotPlainFileNamesAreRefused) {
    SavedGame a("names");
    const std::string before = a.saved("before");
    const std::string special =
        "That name cannot be used.  Leave out slashes and other special characters.";
    const std::string own = "That name belongs to one of Velloq's own files.  Choose another name.";
    // The reserved names are refused in any mix of cases, as MAP2 shows. A name may have 100
    // characters: 101 are refused here, and 100 are saved below.
    const struct {
        std::string name;
        std::string text;
    } cases[] = {
        {".", special},
        {"..", special},
        {"../escape", special},
        {"sub/dir", special},
        {"back\\slash", special},
        {"tab\there", special},
        {"map1", own},
        {"MAP2", own},
        {"map3", own},
        {"progress.ini", own},
        {"myversion.txt", own},
        {"debuglog.txt", own},
        {"velloq", own},
        {std::string(101, 'a'), "That name is too long.  Use a shorter name."},
    };
    // Saving and loading share one rule and one wording, so a name that cannot be written is not
    // looked up either.
    for (const auto& c : cases) {
        const FileOutcome save = a.game.savegame(c.name);
        EXPECT_FALSE(save.ok) << c.name;
        EXPECT_EQ(save.spoken, c.text) << c.name;
        const FileOutcome load = a.game.loadgame(c.name);
        EXPECT_FALSE(load.ok) << c.name;
        EXPECT_EQ(load.spoken, c.text) << c.name;
    }
    EXPECT_EQ(readBytes(a.file("map1")), readBytes(fs::path(VELLOQ_ASSETS) / "map1"));
    EXPECT_EQ(a.saved("after"), before);
    EXPECT_TRUE(a.game.savegame(std::string(100, 'a')).ok);
    // Dots, commas and blanks inside a name are fine; "." and ".." are refused as whole names.
    EXPECT_TRUE(a.game.savegame("map one, saved .. twice").ok);
}

// Start-up clears away what a crash left of its own saves; a game saved under
// any name the player may type must never be taken for one of those.
TEST(VelloqSaveFile, NoSavedGameIsTakenForALeftoverTemporary) {
    SavedGame a("temporary_names");
    const std::string own = "That name belongs to one of Velloq's own files.  Choose another name.";
    // Refused is a dot, the exact name of an own file, another dot and six letters or digits of
    // more than one kind. Each accepted name misses one part: the ending has one kind only or five
    // characters, the case differs, the first dot is absent, something follows, or the file is not
    // an own one.
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {".progress.ini.aB3xY9", true},      {".debuglog.txt.Ab12Cd", true},
        {".myversion.txt.QWERTz", true},     {".progress.ini.x9y8z7", true},
        {".progress.ini.backup", false},  // six of one kind: a name somebody chose
        {".progress.ini.202401", false},     {".progress.ini.aB3xY", false},
        {".PROGRESS.INI.aB3xY9", false},     {"progress.ini.aB3xY9", false},
        {".progress.ini.aB3xY9.old", false}, {".my game.aB3xY9", false},
    };
    for (const auto& c : cases) {
        const FileOutcome save = a.game.savegame(c.name);
        EXPECT_EQ(save.ok, !c.refused) << c.name;
        EXPECT_EQ(save.spoken, c.refused ? own : "") << c.name;
        // A refused name must leave no file behind, and an accepted one must be stored under
        // exactly the name given.
        EXPECT_EQ(fs::exists(a.file(c.name)), !c.refused) << c.name;
    }
    // Long past the age at which the clean-up takes its own temporaries.
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    // Sets the access and modification times of everything in the folder back by an hour. Fresh
    // files could be spared for their age alone, and the check below would then prove nothing.
    for (const auto& entry : fs::directory_iterator(a.path))
        ::utimensat(AT_FDCWD, entry.path().c_str(), old, 0);
    platform::removeLeftoverTemporaries(a.path, kSelfSavedFiles);
    for (const auto& c : cases) {
        // Refused names were never written, so there is nothing to look for.
        if (c.refused) continue;
        EXPECT_TRUE(fs::exists(a.file(c.name))) << c.name;
        EXPECT_TRUE(Game(a.path).loadgame(c.name).ok) << c.name;
    }
}

TEST(VelloqSaveFile, LoadingAMissingNameSaysItCannotBeFound) {
    SavedGame a("missing_save");
    const FileOutcome outcome = a.game.loadgame("nothing here");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.spoken, "That file cannot be found within the Velloq directory.");
}

// A folder, pipe or device under the typed name is there: the player is told
// what it is, and the running game stays.
TEST(VelloqSaveFile, LoadingSomethingElseThanAPlainFileSaysWhatItIs) {
    for (const auto& [way, reason] : test_support::unreadableWays()) {
        if (way == test_support::Unreadable::TooLarge) continue;  // damaged, tested apart
        SavedGame a("not_a_file_" + test_support::nameOf(way));
        const std::string before = a.saved("before");
        // The bytes of a valid save are handed over, so the content is no reason for the refusal.
        test_support::makeUnreadable(a.file("odd").string(), way, before);
        const FileOutcome outcome = a.game.loadgame("odd");
        EXPECT_FALSE(outcome.ok) << reason;
        EXPECT_EQ(outcome.spoken, std::string("That file cannot be read (") + reason + ").");
        EXPECT_EQ(a.saved("after"), before) << reason;
    }
}

TEST(VelloqMapFile, AMapThatIsNotAPlainFileIsToldAsWhatItIs) {
    for (const auto& [way, reason] : test_support::unreadableWays()) {
        if (way == test_support::Unreadable::TooLarge) continue;  // damaged, tested apart
        Folder f("odd_map_" + test_support::nameOf(way));
        ASSERT_TRUE(f.game.beginmission(2).ok);
        // The map is replaced only after mission 2 has started, and with the bytes of a valid map.
        // The failed start must leave mission 2 running.
        test_support::makeUnreadable(f.file("map1").string(), way, readBytes(f.file("map2")));
        const FileOutcome outcome = f.game.beginmission(1);
        EXPECT_FALSE(outcome.ok) << reason;
        EXPECT_EQ(outcome.spoken, std::string("The map file map1 cannot be read (") + reason +
                                      "), so the mission cannot start.");
        EXPECT_EQ(f.game.state().flow.mission, 2) << reason;
    }
}

TEST(VelloqSaveFile, AFileFarLargerThanAnySaveOrMapIsRefusedUnread) {
    SavedGame a("oversized");
    const std::string before = a.saved("before");
    writeBytes(a.file("huge"), a.saved("huge"));
    writeBytes(a.file("map7"), joinLines(tinyMap()));
    // Whole and valid at their starts: only their size refuses them.
    for (const char* name : {"huge", "map7"})
        fs::resize_file(a.file(name), std::uintmax_t{1} << 30);

    const FileOutcome save = a.game.loadgame("huge");
    EXPECT_FALSE(save.ok);
    // Too large is told in the same words as damaged, which is why the two tests above leave that
    // case out.
    EXPECT_EQ(save.spoken,
              "That file is not a Velloq saved game, or it is damaged.  Nothing was loaded.");
    const FileOutcome map = a.game.beginmission(7);
    EXPECT_FALSE(map.ok);
    EXPECT_EQ(map.spoken, "The map file map7 is damaged, so the mission cannot start.");
    EXPECT_EQ(a.saved("after"), before);
}

TEST(VelloqSaveFile, SavingNeverTouchesAPlayersOtherFiles) {
    SavedGame a("other_files");
    // Each file holds its own name as content, so a change to either is seen. Both are names that
    // a save of "a" could pick for its temporary file.
    for (const char* name : {"a.tmp", ".a.tmp"}) writeBytes(a.file(name), name);
    a.saved("a");
    for (const char* name : {"a.tmp", ".a.tmp"}) EXPECT_EQ(readBytes(a.file(name)), name);
}

// The cause is said, and a game saved before under that name stays.
TEST(VelloqSaveFile, AFailedSaveSaysWhy) {
    for (const auto& [way, cause] : test_support::unwritableWays()) {
        SavedGame a("failed_save_" + test_support::nameOf(way));
        const std::string before = a.saved("game");
        // The folder case needs a name not yet taken, because "game" is already a plain file; the
        // other ways act on that file itself.
        const std::string name = way == test_support::Unwritable::Folder ? "folder" : "game";
        FileOutcome outcome;
        {
            // The obstacle stands only within this block, and the earlier save is read after it
            // has ended.
            const test_support::UnwritableFile refused(a.file(name).string(), way);
            // The new message makes this save differ from the earlier one, so an overwritten or
            // half-written file would be noticed.
            a.game.addmessage("A later turn.");
            outcome = a.game.savegame(name);
        }
        EXPECT_FALSE(outcome.ok) << cause;
        EXPECT_TRUE(outcome.spoken.starts_with("The game could not be saved: ")) << outcome.spoken;
        EXPECT_TRUE(outcome.spoken.ends_with(std::string(": ") + cause + ".")) << outcome.spoken;
        // Between the fixed opening and the cause, the sentence must also name the full path of
        // the file.
        EXPECT_NE(outcome.spoken.find(a.file(name).string()), std::string::npos) << outcome.spoken;
        EXPECT_EQ(readBytes(a.file("game")), before) << cause;
    }
}

TEST(VelloqSaveFile, ASaveWhoseMapIsMissingIsRefused) {
    SavedGame a("missing_map");
    a.saved("game");
    // The save itself is whole, but it does not contain the map, so it cannot be loaded without
    // the map file.
    fs::remove(a.file("map1"));
    Game b(a.path);
    const FileOutcome outcome = b.loadgame("game");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.spoken, "The map file map1 cannot be found in the Velloq directory.");
    // This game had not begun a mission, and the failed load must not leave it with the number
    // read from the save.
    EXPECT_EQ(b.state().flow.mission, 0);
}

}  // namespace
}  // namespace velloq::test
