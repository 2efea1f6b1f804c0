/*
 * Checks how a game is written to a text slot file and read back from it. The fixture saves a
 * small game to slot 3 before each test and splits the file into lines; many tests then change or
 * cut off lines at the Layout offsets and read the result. Some go through the harness, which runs
 * a whole load with its phrases, pointer and game tick, while others call readSlotText on the text
 * alone. The offsets fit only the fixture's game of three towers and two monsters, so a change to
 * that game or to the file format means changing Layout with it.
 */
#include "turvane/engine/saved_games.h"

#include <gtest/gtest.h>

#include <vector>

#include "data_fixtures.h"
#include "tests/support/file_size_limit.h"
#include "turvane/engine/wave_table.h"

namespace {

using namespace turvane;
using turvane_test::LoadHarness;
using turvane_test::readFile;
using turvane_test::writeFile;

// Only text ended by a CR LF pair becomes a line: "a\r\nb\r\n" gives a and b, but "a\r\nb" gives a
// alone. Stepping to end + 2 skips both characters of the pair, and two pairs in a row give an
// empty line between them.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Undoes linesOf for the first count lines, so a smaller count cuts the file off at the end of a
// whole line. A count beyond the list is harmless, because the loop also stops at lines.size().
std::string joined(const std::vector<std::string>& lines, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\r\n";
    return text;
}

// Line numbers (0-based) of the records in the wave-in-progress fixture.
struct Layout {
    static constexpr size_t kGrid = 2;                         // record 3 starts here
    // The grid holds columns 0 to 5 and rows 0 to 4 with two lines a tile, the tile and then its
    // direction. That makes 60 lines, and four more for the path's start and end put this at 2 +
    // 60 + 4 = 66.
    static constexpr size_t kScalars = kGrid + 6 * 5 * 2 + 4;  // record 5
    static constexpr size_t kMoney = kScalars + 4;
    static constexpr size_t kWaveclock = kScalars;
    static constexpr size_t kMenustate = kScalars + 7;
    // Eight lines of record 5, three more and the tower count come first, so the first tower
    // starts at 66 + 12 = 78 and the count itself is the line before it, kTowers - 1.
    static constexpr size_t kTowers = kScalars + 8 + 3 + 1;    // record 8
    // Three towers of 11 lines and then the monster count: 78 + 33 + 1 = 112. As with the towers,
    // the count is found at kMonsters - 1.
    static constexpr size_t kMonsters = kTowers + 3 * 11 + 1;  // record 10
    static constexpr size_t kGameid = kMonsters + 2 * 10;      // record 11
    // Ten check lines follow the game id, at 133 to 142. The records after them are the ones the
    // older layouts lack, which is why cutting the file at one of the offsets below yields an
    // older layout.
    static constexpr size_t kChecks = kGameid + 1;
    static constexpr size_t kMapnumber = kChecks + 10;
    static constexpr size_t kGamemode = kMapnumber + 1;
    static constexpr size_t kVersion = kGamemode + 1;
    static constexpr size_t kShots = kVersion + 1;
    // Two lines for each of the three towers, its shots and its kills, bring the file to 146 + 6 =
    // 152 lines.
    static constexpr size_t kEnd = kShots + 3 * 2;
};

class SavedGamesTest : public ::testing::Test {
  protected:
    // savegame returns something false when it succeeds, hence the ASSERT_FALSE. The line count is
    // asserted because the tests index lines by Layout offsets without a bounds check; a fatal
    // failure here keeps the test body from running.
    void SetUp() override {
        saved = turvane_test::waveInProgress();
        ASSERT_FALSE(savegame(saved, 3, folder.path()));
        lines = linesOf(readFile(folder.file("slot3")));
        ASSERT_EQ(lines.size(), Layout::kEnd);
    }
    // Overwrites the slot that SetUp saved. Passing fewer lines than text holds makes a file that
    // ends early.
    void writeSlot(const std::vector<std::string>& text, size_t count) {
        writeFile(folder.file("slot3"), joined(text, count));
    }
    // A game in memory that differs from the saved one everywhere it matters.
    GameState otherGame() {
        GameState other;
        // These values serve as markers: the saved game has map 2 and the Four Kings mode, so a 4,
        // an apocalypse mode, or the 99 shots and 98 kills in a result can only have been kept
        // from memory.
        other.map.mapnumber = 4;
        other.game.gamemode = modes::kApocalypse;
        other.towers[1].towershots = 99;
        other.towers[1].towerkills = 98;
        other.cursor.cursorx = 7;
        other.choices.chosenmap = 3;
        other.settings.gamespeed = speeds::kFast;
        other.cursor.screenwpx = 800;
        other.cursor.screenhpx = 600;
        // The fixture's game is not frozen, so starting from 1 shows that a load really sets this
        // flag and doesn't just leave it.
        other.game.frozen = 1;
        return other;
    }

    turvane_test::ScratchFolder folder;
    GameState saved;
    std::vector<std::string> lines;
    LoadHarness harness;
};

// Compares the whole file with a stored copy, so a change in order, blanks or line ends shows up
// here even if saving and loading still agree with each other.
TEST_F(SavedGamesTest, GoldenSlotFileShowsTheLayout) {
    EXPECT_EQ(readFile(folder.file("slot3")), readFile(TURVANE_GOLDEN "/slot_wave_in_progress"));
}

TEST_F(SavedGamesTest, SaveThenLoadRestoresTheGame) {
    GameState loaded = otherGame();
    const LoadResult result = harness.load(loaded, 3, folder.path());
    ASSERT_EQ(result.status, LoadResult::Status::kLoaded) << result.error;
    EXPECT_EQ(result.ok(), 1);
    EXPECT_EQ(loaded.map.nomaploaded, 1);  // a load reads no map file
    // The flag is meant to differ after a load, so it is made equal first; otherwise the
    // comparison of the whole map below would fail on it.
    loaded.map.nomaploaded = saved.map.nomaploaded;
    EXPECT_EQ(loaded.map, saved.map);
    EXPECT_EQ(loaded.towers, saved.towers);
    EXPECT_EQ(loaded.monsters, saved.monsters);
    EXPECT_EQ(loaded.game, saved.game);
    EXPECT_EQ(loaded.savechecks, saved.savechecks);
    // What a load leaves alone, and what it always sets.
    EXPECT_EQ(loaded.cursor.cursorx, 7);
    EXPECT_EQ(loaded.choices.chosenmap, 3);
    EXPECT_EQ(loaded.settings.gamespeed, speeds::kFast);
    // The virtual mouse position is worked out anew although cursorx stays 7: 500 over the 5
    // columns times 2 gives 200, and 500 over the 4 rows times 3 gives 375. The pointer goes to
    // 400, 300, the middle of the 800 by 600 screen that otherGame sets.
    EXPECT_DOUBLE_EQ(loaded.cursor.mousevx, 500.0 / 5 * 2);
    EXPECT_DOUBLE_EQ(loaded.cursor.mousevy, 500.0 / 4 * 3);
    EXPECT_EQ(harness.pointer.log, (std::vector<std::string>{"move 400 300"}));
    EXPECT_TRUE(harness.phrasesStarted().empty());
    EXPECT_TRUE(harness.gameTick.enabled());
}

// A game that had ended stays over when loaded again, also when an earlier
// build cleared its finished mark before it was saved; any other goes on.
TEST_F(SavedGamesTest, LoadingAnEndedGameKeepsItOver) {
    // The clock value at which the last wave has sent out its monsters. The cases go 0.05 past it,
    // so that what decides between them is the monsters left, the game mode or the lives.
    const double lastWaveCount = whatsnext(kLastLevel, saved.game).count;
    const struct {
        const char* what;
        int gamefinished, level, gamemode, monstercount;
        double lives, waveclock;
        // Expected value for both gamefinished and frozen, since an ended game also comes back
        // frozen. Because otherGame starts frozen, the cases with 0 show that the flag is cleared
        // for a game that goes on.
        int over;
    } cases[] = {
        {"a wave in progress", 0, 3, modes::kFourKings, 2, 14, 1.35, 0},
        {"marked finished", 1, 3, modes::kFourKings, 2, 14, 1.35, 1},
        {"no lives left", 0, 3, modes::kFourKings, 2, 0, 1.35, 1},
        {"last wave closed", 0, kLastLevel, modes::kFourKings, 0, 14, lastWaveCount + 0.05, 1},
        {"last wave still to close", 0, kLastLevel, modes::kFourKings, 2, 14, lastWaveCount + 0.05,
         0},
        {"last wave just started", 0, kLastLevel, modes::kFourKings, 0, 14, 1, 0},
        {"endless mode", 0, kLastLevel, modes::kApocalypse, 0, 14, lastWaveCount + 0.05, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState game = saved;
        game.game.gamefinished = c.gamefinished;
        game.game.level = c.level;
        game.game.gamemode = c.gamemode;
        game.game.monstercount = c.monstercount;
        game.game.lives = c.lives;
        game.game.waveclock = c.waveclock;
        ASSERT_FALSE(savegame(game, 3, folder.path()));
        GameState loaded = otherGame();
        ASSERT_EQ(harness.load(loaded, 3, folder.path()).ok(), 1);
        EXPECT_EQ(loaded.game.gamefinished, c.over);
        EXPECT_EQ(loaded.game.frozen, c.over);
    }
}

// Cuts the file at three points and checks what stands in for the lost records. Without the
// version line the shots and kills come from memory; without the mode line the mode is
// traditional; without the map number the map is 1. The game id and the money stand before these
// cuts and are read in each case.
TEST_F(SavedGamesTest, OlderLayoutsLoadAsTheirRows) {
    const GameState memory = otherGame();
    const struct {
        size_t endsBefore;
        int mapnumber, gamemode, shots, gameid;
    } cases[] = {
        {Layout::kVersion, 2, modes::kFourKings, 99, 4242},
        {Layout::kGamemode, 2, modes::kTraditional, 99, 4242},
        {Layout::kMapnumber, 1, modes::kTraditional, 99, 4242},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endsBefore);
        writeSlot(lines, c.endsBefore);
        const SlotRead read = readSlotText(readFile(folder.file("slot3")), memory);
        ASSERT_EQ(read.status, SlotRead::Status::kRead) << read.error;
        EXPECT_EQ(read.state.map.mapnumber, c.mapnumber);
        EXPECT_EQ(read.state.game.gamemode, c.gamemode);
        EXPECT_EQ(read.state.towers[1].towershots, c.shots);
        EXPECT_EQ(read.state.towers[1].towerkills, 98);
        EXPECT_EQ(read.state.game.gameid, c.gameid);
        EXPECT_EQ(read.state.game.money, 123.5);
    }
}

// Cut before the game id, the file has no checks either. The id becomes -1, the map number and
// mode come from the game in memory instead of the defaults the later layouts use, and the player
// hears noteligible.wav although the load succeeds.
TEST_F(SavedGamesTest, OldestLayoutLoadsWithoutIdentityAndSaysSo) {
    writeSlot(lines, Layout::kGameid);
    GameState loaded = otherGame();
    ASSERT_EQ(harness.load(loaded, 3, folder.path()).ok(), 1);
    EXPECT_EQ(loaded.game.gameid, -1);
    EXPECT_EQ(loaded.map.mapnumber, 4);  // kept from memory
    EXPECT_EQ(loaded.game.gamemode, modes::kApocalypse);
    EXPECT_EQ(loaded.towers[1].towershots, 99);
    EXPECT_EQ(loaded.game.money, 123.5);
    EXPECT_EQ(harness.phrasesStarted(), (std::vector<std::string>{"100 noteligible.wav"}));
    EXPECT_EQ(harness.pointer.log.size(), 1u);
}

// With a default GameState there is no earlier map or mode to carry over, so the reader must fill
// in values that the writer can save and the reader accepts again. The second read proves that
// round trip.
TEST_F(SavedGamesTest, TheOldestLayoutLoadedAtStartUpSavesAgainInAFormThatLoads) {
    const SlotRead read = readSlotText(joined(lines, Layout::kGameid), GameState{});
    ASSERT_EQ(read.status, SlotRead::Status::kRead) << read.error;
    EXPECT_EQ(read.state.map.mapnumber, 1) << "no game in memory to keep it from";
    EXPECT_EQ(read.state.game.gamemode, modes::kTraditional);
    SaveChecks checks;
    const SlotRead again = readSlotText(slotText(read.state, checks), GameState{});
    EXPECT_EQ(again.status, SlotRead::Status::kRead) << again.error;
}

// Adds 1 to one covered number at a time and leaves the saved checks as they were. Each change
// must push a check beyond its tolerance, and the load then plays cheat.wav and ends the program
// instead of reporting a damaged file.
TEST_F(SavedGamesTest, EditingACoveredValueEndsTheProgram) {
    for (const size_t line :
         {Layout::kMoney, Layout::kGrid + 26 /* tile (2,3) */, Layout::kTowers + 5,
          Layout::kMonsters + 5, Layout::kGameid, Layout::kScalars + 1}) {
        SCOPED_TRACE(line);
        // A new harness for each edit, because the load ends the program and a scheduler that has
        // ended would spoil the next case.
        LoadHarness run;
        std::vector<std::string> edited = lines;
        // Writing the new value with printedNumber keeps it a well-formed number, so the refusal
        // comes from the checks and not from a failure to parse the line.
        edited[line] = platform::printedNumber(platform::val(edited[line]) + 1);
        writeSlot(edited, edited.size());
        GameState loaded = otherGame();
        const GameState before = loaded;
        run.load(loaded, 3, folder.path());
        EXPECT_TRUE(run.scheduler.ended());
        EXPECT_EQ(run.loop.quitAt, 4500);
        EXPECT_EQ(run.phrasesStarted(), (std::vector<std::string>{"100 cheat.wav"}));
        EXPECT_EQ(loaded.game, before.game);  // nothing of the edited file got in
        EXPECT_EQ(run.ticks, 0);              // the game tick stayed off
    }
}

// The counterpart of the test above: these lines may change by 1 without moving a check too far.
// The new values must still pass the range rules, so the lines chosen here have room for one more.
TEST_F(SavedGamesTest, EditingAnUncoveredValueLoads) {
    const size_t uncovered[] = {Layout::kWaveclock,
                                Layout::kMenustate,
                                Layout::kGrid + 13 /* a path direction */,
                                Layout::kTowers + 4 /* towertarget */,
                                Layout::kMapnumber,
                                Layout::kShots,
                                Layout::kScalars + 8 /* leaddistance */};
    for (const size_t line : uncovered) {
        SCOPED_TRACE(line);
        std::vector<std::string> edited = lines;
        edited[line] = platform::printedNumber(platform::val(edited[line]) + 1);
        const SlotRead read = readSlotText(joined(edited, edited.size()), GameState{});
        EXPECT_EQ(read.status, SlotRead::Status::kRead) << read.error;
    }
}

// Tries the tolerance on each of the ten checks in both directions: a stored check that is 1 away
// from the computed one passes, and one that is 2 away gives kChecksDiffer.
TEST_F(SavedGamesTest, ACheckOffByOneIsAcceptedByTwoIsNot) {
    for (int check = 0; check < 10; ++check) {
        for (const auto& [delta, expected] :
             {std::pair{1.0, SlotRead::Status::kRead}, std::pair{-1.0, SlotRead::Status::kRead},
              std::pair{2.0, SlotRead::Status::kChecksDiffer},
              std::pair{-2.0, SlotRead::Status::kChecksDiffer}}) {
            std::vector<std::string> edited = lines;
            std::string& line = edited[Layout::kChecks + check];
            line = platform::printedNumber(platform::val(line) + delta);
            const SlotRead read = readSlotText(joined(edited, edited.size()), GameState{});
            EXPECT_EQ(read.status, expected) << "check " << check + 1 << " by " << delta;
        }
    }
}

// No slot 5 was saved in the scratch folder. A missing file differs from an edited one in its
// outcome: lifelost.wav is played, the game in memory stays, and the game tick runs on.
TEST_F(SavedGamesTest, AMissingSlotSaysSoAndChangesNothing) {
    GameState loaded = otherGame();
    const GameState before = loaded;
    const LoadResult result = harness.load(loaded, 5, folder.path());
    EXPECT_EQ(result.status, LoadResult::Status::kMissing);
    EXPECT_EQ(result.ok(), 0);
    EXPECT_EQ(harness.phrasesStarted(), (std::vector<std::string>{"100 lifelost.wav"}));
    EXPECT_EQ(loaded.game, before.game);
    EXPECT_EQ(loaded.map, before.map);
    EXPECT_TRUE(harness.gameTick.enabled());
    EXPECT_GT(harness.ticks, 0);
}

TEST_F(SavedGamesTest, DamagedFilesAreRefusedWithoutTouchingTheGame) {
    std::vector<std::vector<std::string>> damaged;
    // Each call adds a full copy of the good file with one line replaced, so the edits don't build
    // up and each refusal has a single cause.
    auto edit = [&](size_t line, std::string text) {
        std::vector<std::string> copy = lines;
        copy[line] = std::move(text);
        damaged.push_back(copy);
    };
    // The first three cuts fall inside a record: four lines into the first tower, after three of
    // the ten checks, and halfway through the second tower's shots and kills. Unlike the cuts
    // between records, which give older layouts, these must not load. The empty list after them
    // makes an empty file.
    damaged.push_back(std::vector<std::string>(lines.begin(), lines.begin() + Layout::kTowers + 4));
    damaged.push_back(std::vector<std::string>(lines.begin(), lines.begin() + Layout::kChecks + 3));
    damaged.push_back(std::vector<std::string>(lines.begin(), lines.begin() + Layout::kShots + 3));
    damaged.push_back({});
    edit(0, "22");
    edit(1, "2");
    edit(Layout::kMoney, "lots");
    edit(Layout::kMoney, "1e301");  // above the most gold the rules make
    // Larger than a double can hold, whose limit is about 1.8e308, so this tries overflow in
    // parsing while the line above tries a number that parses but is out of range.
    edit(Layout::kMoney, "1e400");
    edit(Layout::kGrid + 1, "7");        // a direction outside its set
    edit(Layout::kScalars - 4, "9");     // path start beyond the map
    edit(Layout::kScalars + 3, "4");     // difficulty
    edit(Layout::kTowers - 1, "101");    // towercount
    edit(Layout::kTowers + 4, "501");    // a tower target beyond the monsters
    edit(Layout::kMonsters - 1, "501");  // monstercount
    edit(Layout::kMonsters + 1, "22");   // a monster off the grid
    edit(Layout::kTowers, "1.5");        // a fractional tower type
    edit(Layout::kMapnumber, "5");
    edit(Layout::kGamemode, "7");
    // Tile (x, y) is at kGrid + 2 * (5 * x + y), with its direction on the next line. An offset of
    // 2 * 5 is therefore (1, 0), in the unused row 0, and 2 * 6 is (1, 1), on the map itself.
    edit(Layout::kGrid + 2 * 5, "-1");  // tile (1, 0) may be -1 ...
    damaged.pop_back();                 // ... so that one is fine; (1, 1) may not:
    edit(Layout::kGrid + 2 * 6, "-1");
    // The path (2,2) east, (3,2) east, base (4,2): turned back or stopped at (3,2).
    const size_t pathDir32 = Layout::kGrid + 2 * (3 * 5 + 2) + 1;
    // Confirms that the offset really hits the eastward direction of (3, 2): 2 + 2 * 17 + 1 = 37.
    // The blanks around the 4 are those the print statement writes.
    ASSERT_EQ(lines[pathDir32], " 4 ");
    // West leads from (3, 2) back to (2, 2), so the path would circle between the two tiles; the 0
    // below ends it before the base. Both are valid directions by themselves, so only following
    // the path finds them.
    edit(pathDir32, "3");
    edit(pathDir32, "0");

    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        writeSlot(damaged[i], damaged[i].size());
        LoadHarness run;
        GameState loaded = otherGame();
        const GameState before = loaded;
        const LoadResult result = run.load(loaded, 3, folder.path());
        // Several of these edits also change covered values, yet the status is kDamaged and the
        // program goes on. The rules on form and range thus take precedence over the comparison of
        // the checks, which would have ended it.
        EXPECT_EQ(result.status, LoadResult::Status::kDamaged);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(loaded.game, before.game);
        EXPECT_EQ(loaded.map, before.map);
        EXPECT_EQ(loaded.towers, before.towers);
        EXPECT_FALSE(run.scheduler.ended());
        EXPECT_TRUE(run.gameTick.enabled());
        EXPECT_TRUE(run.pointer.log.empty());
    }
}

TEST_F(SavedGamesTest, ASlotFarLargerThanAnyGameIsRefusedUnread) {
    // The whole saved game, then a gigabyte of nothing (sparse).
    std::filesystem::resize_file(folder.file("slot3"), std::uintmax_t{1} << 30);
    // The front of the file is still a complete, valid save, so only its size can be the cause of
    // the refusal.
    GameState loaded = otherGame();
    const GameState before = loaded;
    const LoadResult result = harness.load(loaded, 3, folder.path());
    EXPECT_EQ(result.status, LoadResult::Status::kDamaged);
    EXPECT_NE(result.error.find("too large"), std::string::npos) << result.error;
    EXPECT_EQ(loaded.game, before.game);
    EXPECT_TRUE(harness.gameTick.enabled());
}

TEST_F(SavedGamesTest, EmptyLinesReadAsZeroAndBlanksAreIgnored) {
    std::vector<std::string> edited = lines;
    // The wave clock is not covered by the checks, so turning it into 0 leaves them in agreement.
    // The other two edits change only the blanks around a number.
    edited[Layout::kWaveclock] = "";  // waveclock 0
    edited[Layout::kMoney] = "   123.5   ";
    edited[Layout::kTowers + 3] = "3.5";  // without the print statement's blanks
    const SlotRead read = readSlotText(joined(edited, edited.size()), GameState{});
    ASSERT_EQ(read.status, SlotRead::Status::kRead) << read.error;
    EXPECT_EQ(read.state.game.waveclock, 0);
    EXPECT_EQ(read.state.game.money, 123.5);
}

// An editor that marks its files as UTF-8 puts the mark before the first
// value; the slot loads as it was saved, checks and all.
TEST_F(SavedGamesTest, AByteOrderMarkBeforeTheFirstValueIsNoPartOfIt) {
    writeFile(folder.file("slot3"), "\xEF\xBB\xBF" + readFile(folder.file("slot3")));
    GameState loaded = otherGame();
    const LoadResult result = harness.load(loaded, 3, folder.path());
    ASSERT_EQ(result.status, LoadResult::Status::kLoaded) << result.error;
    // The width is the first value in the file, the one a mark taken as part of the number would
    // spoil.
    EXPECT_EQ(loaded.map.mapwidth, saved.map.mapwidth);
    EXPECT_EQ(loaded.savechecks, saved.savechecks);
}

TEST_F(SavedGamesTest, AFailedSaveKeepsThePreviousSlot) {
    const std::string before = readFile(folder.file("slot3"));
    GameState changed = saved;
    changed.game.money = 1;
    {
        // Caps the size of written files so that the save runs out of room partway. The block ends
        // the cap before the slot is read and before the next saves, which must fail for reasons
        // of their own: a slot number of 7 and a folder that doesn't exist.
        const test_support::FileSizeLimit full(1);
        EXPECT_TRUE(savegame(changed, 3, folder.path()));
    }
    EXPECT_EQ(readFile(folder.file("slot3")), before);
    EXPECT_TRUE(savegame(changed, 7, folder.path()));
    EXPECT_TRUE(savegame(changed, 1, folder.file("no/such/folder")));
}

TEST_F(SavedGamesTest, NumbersAreWrittenAsThePrintStatementWritesThem) {
    // Zeros of both signs, whole numbers, fractions without a leading digit, rounded binary
    // fractions and very small or large amounts all have to come out in the file exactly as
    // printedNumber gives them.
    for (const double v : {0.0, -0.0, 7.0, -3.0, 0.5, -0.25, 1.0 / 3, 0.1 + 0.2, 1e-5,
                           123456789012.5, 1e15, -2.5e-7, 600.0 / 56}) {
        GameState game = saved;
        game.game.money = v;
        SaveChecks checks;
        const std::vector<std::string> written = linesOf(slotText(game, checks));
        EXPECT_EQ(written[Layout::kMoney], platform::printedNumber(v)) << v;
    }
}

TEST_F(SavedGamesTest, RichGamesLoadAgainThoughPrintingRoundsTheirFractions) {
    // 15 printed digits leave the fractions of these amounts rounded, which
    // moves the ninth check by far more than 1.
    for (const double money : {2.4e9 + 0.35, 5e13 + 0.37, 123456789012345.6, 9.87654321e20 + 3}) {
        GameState rich = saved;
        rich.game.money = money;
        rich.game.score = 3 * money;
        SaveChecks checks;
        const SlotRead read = readSlotText(slotText(rich, checks), GameState{});
        ASSERT_EQ(read.status, SlotRead::Status::kRead) << money << ": " << read.error;
        // The amount comes back only to the printed digits. For example, 123456789012345.6 is
        // printed as 123456789012346, which is 0.4 off and within the allowed 1.23.
        EXPECT_NEAR(read.state.game.money, money, money * 1e-14);
    }
}

TEST_F(SavedGamesTest, SlotNamesLieInTheCurrentFolder) {
    EXPECT_EQ(slotFileName(4), "slot4");
    EXPECT_EQ(slotFileName(4, "/x"), "/x/slot4");
}

}  // namespace
