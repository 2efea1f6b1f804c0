// The save, load, map, game-mode, difficulty and top-10 menus.
#include <filesystem>

#include "tests/turvane/play/play_fixture.h"

namespace turvane::play_test {
namespace {

using Strings = std::vector<std::string>;

// Puts the game straight onto a menu item, sends keys through press(), and compares the speech and
// the menu position that result. open() writes state.menu without speaking, so it adds nothing to
// the queue. The menus share one state, so a key can carry the game from one menu into the next.
// The choices made on the way decide what Enter on a difficulty does: start a new game or fetch a
// score list. Slot and map files live in a scratch folder, and refusals are read from the recorded
// dialogs.
class MenuTest : public PlayFixture {
  protected:
    MenuTest() {
        setUpGame();
        services.folder = folder;
    }
    void open(int menustate, int menuitem) { state.menu = {menustate, menuitem}; }
    void expectMenu(int menustate, int menuitem) {
        EXPECT_EQ(state.menu.menustate, menustate);
        EXPECT_EQ(state.menu.menuitem, menuitem);
    }
};

// ---- save menu -------------------------------------------------------------

TEST_F(MenuTest, SaveSlotsAreSpokenAndWrap) {
    // press() moves the item before the menu sees the key: Tab takes 1 to 2, while A leaves it at
    // 2 and makes the menu say slot 2 again. Each key replaces the queued speech, or the second
    // list would hold six phrases.
    open(menus::kSave, 1);
    press(keys::kTab);
    EXPECT_EQ(queued(), (Strings{"saveto.wav 9", "slot.wav 5", "2.wav 5"}));
    press(keys::kA);
    EXPECT_EQ(queued(), (Strings{"saveto.wav 9", "slot.wav 5", "2.wav 5"}));
    open(menus::kSave, 1);
    // Shift+Tab takes 1 to 0, which press() turns into -1, and the menu wraps that to 7, the item
    // after the six slots. Tab then gives 8, which wraps to 1.
    press(keys::kTab, 1);
    EXPECT_EQ(queued(), (Strings{"previousmenu.wav 18"}));
    expectMenu(menus::kSave, 7);
    press(keys::kTab);
    expectMenu(menus::kSave, 1);
    EXPECT_EQ(queued(), (Strings{"saveto.wav 9", "slot.wav 5", "1.wav 5"}));
}

TEST_F(MenuTest, EnterOnASaveSlotSavesAndResumesPlay) {
    open(menus::kSave, 1);
    press(keys::kEnter);
    EXPECT_TRUE(fileExists("slot1"));
    EXPECT_EQ(queued(), (Strings{"gamesaved.wav 18"}));
    expectMenu(menus::kPlaying, 0);
}

TEST_F(MenuTest, TheSaveMenusPreviousMenuItemReturnsToTheMainMenu) {
    open(menus::kSave, 7);
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"previousmenu.wav 18"}));
    expectMenu(menus::kMain, 0);
}

TEST_F(MenuTest, AFailedSaveSaysWhyAndStaysInTheSaveMenu) {
    // The save has to fail because its directory does not exist.
    services.folder = folder + "/no such folder";
    open(menus::kSave, 2);
    press(keys::kEnter);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test and the reason
    // after the colon is left open. The ASSERT before it keeps an empty list from being indexed.
    EXPECT_EQ(dialogs.messages[0].rfind("The game could not be saved in slot 2: ", 0), 0u);
    EXPECT_TRUE(queued().empty());
    expectMenu(menus::kSave, 2);
}

// ---- load menu -------------------------------------------------------------

TEST_F(MenuTest, LoadSlotsAreSpoken) {
    open(menus::kLoad, 1);
    press(keys::kTab);
    EXPECT_EQ(queued(), (Strings{"slot.wav 5", "2.wav 5"}));
    open(menus::kLoad, 7);
    press(keys::kA);
    EXPECT_EQ(queued(), (Strings{"previousmenu.wav 18"}));
    press(keys::kEnter);
    expectMenu(menus::kMain, 0);
}

TEST_F(MenuTest, AGameSavedThroughTheMenuLoadsBack) {
    builttower(state, towers::kSniper, 4, 4);
    open(menus::kSave, 3);
    press(keys::kEnter);
    // Copied after the save, so it holds what the file should bring back. The next two lines spoil
    // the live state, so that a load which did nothing would fail.
    const GameState saved = state;
    state.game.money = 1;
    state.towers[1].towertype = towers::kFree;
    open(menus::kLoad, 3);
    press(keys::kEnter);
    EXPECT_EQ(state.game.money, saved.game.money);
    EXPECT_EQ(state.towers[1], saved.towers[1]);
    EXPECT_EQ(queued(), (Strings{"gameloaded.wav 18"}));
    expectMenu(menus::kPlaying, 0);
    // The count spans both the save and the load, so the whole round trip redraws once.
    EXPECT_EQ(redraws, 1);
}

TEST_F(MenuTest, AnEmptySlotSpeaksLifelostThenTheMainMenu) {
    // This phrase has to survive: with no slot5 file the load menu appends its speech, whereas
    // moving between slots replaces it.
    phrases.say("before.wav", 9);
    open(menus::kLoad, 5);
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"before.wav 9", "lifelost.wav 5", "mainmenu.wav 18"}));
    expectMenu(menus::kMain, 0);
    EXPECT_TRUE(gameTick.enabled());
}

TEST_F(MenuTest, ADamagedSlotIsReportedAndTheGameGoesOn) {
    writeFile("slot4", "7\n6\nabc\n");
    // Compared after the failed load, so that values read before the damage was noticed cannot
    // slip into the running game.
    const RunningGame before = state.game;
    open(menus::kLoad, 4);
    press(keys::kEnter);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("Slot 4 could not be loaded: ", 0), 0u);
    EXPECT_EQ(state.game, before);
    expectMenu(menus::kLoad, 4);
    EXPECT_TRUE(gameTick.enabled());
}

// ---- map menu --------------------------------------------------------------

TEST_F(MenuTest, OnItemZeroOfTheMapMenu) {
    // At item 0 no map is current yet. Enter acts as Tab and goes to map 1, Shift+Tab goes to -1
    // and wraps to 5, and a key such as A also lands on 5.
    const struct {
        int key, shift;
        std::string said;
        int item;
    } cases[] = {
        {keys::kEnter, 0, "1.wav 6", 1},
        {keys::kTab, 0, "1.wav 6", 1},
        {keys::kTab, 1, "previousmenu.wav 18", 5},
        {keys::kA, 0, "previousmenu.wav 18", 5},
    };
    for (const auto& c : cases) {
        open(menus::kMap, 0);
        // Reset for every row, so that the check below shows that this row's key chose no map.
        state.choices.chosenmap = 0;
        const int key = press(c.key, c.shift);
        EXPECT_EQ(queued(), Strings{c.said}) << c.key;
        expectMenu(menus::kMap, c.item);
        EXPECT_EQ(state.choices.chosenmap, 0);
        if (c.key == keys::kEnter) {
            EXPECT_EQ(key, keys::kTab);
        }
    }
}

TEST_F(MenuTest, EnterOnAMapOpensTheGameModeMenu) {
    // The game-mode menu opens with item 1 already current and spoken, so Enter can choose it at
    // once.
    open(menus::kMap, 3);
    press(keys::kEnter);
    EXPECT_EQ(state.choices.chosenmap, 3);
    EXPECT_EQ(queued(), (Strings{"selectgamemode.wav 12", "traditional.wav 18"}));
    expectMenu(menus::kGameMode, 1);
}

TEST_F(MenuTest, TheMapMenusPreviousMenuItem) {
    open(menus::kMap, 5);
    press(keys::kA);
    EXPECT_EQ(queued(), (Strings{"previousmenu.wav 18"}));
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"mainmenu.wav 18"}));
    expectMenu(menus::kMain, 0);
}

// ---- game-mode menu --------------------------------------------------------

TEST_F(MenuTest, GameModeItems) {
    // Indexed by item number; entry 0 is a filler, because the loop compares items 1 to 7.
    const char* said[] = {"",
                          "traditional.wav 12",
                          "suddendeath.wav 12",
                          "4kings.wav 12",
                          "jackofall.wav 12",
                          "specialist.wav 12",
                          "apocalypse.wav 12",
                          "previousmenu.wav 18"};
    open(menus::kGameMode, 1);
    for (int item = 2; item <= 8; ++item) {
        press(keys::kTab);
        // The item carries over between passes. On the last one Tab takes 7 to 8, which has to
        // wrap, so the phrase expected is that of item 1.
        const int wrapped = item > 7 ? 1 : item;
        EXPECT_EQ(queued(), Strings{said[wrapped]}) << item;
    }
}

TEST_F(MenuTest, OnItemZeroOfTheGameModeMenuOnlyShiftTabLeavesTraditional) {
    // Enter is in the list because at item 0 it only moves to item 1. chosenmode stays 0, so a
    // mode is heard before it can be chosen.
    for (int key : {keys::kEnter, keys::kTab, keys::kA}) {
        open(menus::kGameMode, 0);
        state.choices.chosenmode = 0;
        press(key);
        EXPECT_EQ(queued(), (Strings{"traditional.wav 12"})) << key;
        expectMenu(menus::kGameMode, 1);
        EXPECT_EQ(state.choices.chosenmode, 0);
    }
    open(menus::kGameMode, 0);
    press(keys::kTab, 1);
    EXPECT_EQ(queued(), (Strings{"previousmenu.wav 18"}));
}

TEST_F(MenuTest, EnterOnAGameModeOpensTheDifficultyMenu) {
    open(menus::kGameMode, 4);
    press(keys::kEnter);
    EXPECT_EQ(state.choices.chosenmode, 4);
    EXPECT_EQ(queued(), (Strings{"selectdifficulty.wav 12", "easy.wav 18"}));
    expectMenu(menus::kDifficulty, 1);
}

TEST_F(MenuTest, TheGameModeMenusPreviousMenuItemLetsThePlayingPhraseEnd) {
    open(menus::kGameMode, 7);
    press(keys::kA);
    // The delay stands for a phrase still sounding. Enter drops the queued previousmenu phrase but
    // keeps the delay at 6, so selectmap waits its turn.
    phrases.setSaydelay(6);
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"selectmap.wav 18"}));
    EXPECT_EQ(phrases.saydelay(), 6);
    expectMenu(menus::kMap, 0);
}

// ---- difficulty menu -------------------------------------------------------

TEST_F(MenuTest, EnterOnADifficultyStartsTheNewGame) {
    // A new game reads its map from the services folder, so the map has to be put there first.
    std::filesystem::copy_file(std::string(TURVANE_ASSETS) + "/map1.txt", folder + "/map1.txt");
    // Drops the fixture's field and money, so that the values checked below come from the new
    // game.
    state = GameState{};
    state.choices = {1, modes::kFourKings, 0, purposes::kNewGame};
    open(menus::kDifficulty, 2);
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"medium.wav 18"}));
    // The item stays at 2 when play starts, whereas loading a slot resets it to 0.
    expectMenu(menus::kPlaying, 2);
    EXPECT_EQ(state.choices.chosendifficulty, 2);
    EXPECT_EQ(state.game.money, 190);
    EXPECT_EQ(state.game.lives, 15);
    EXPECT_EQ(state.map.mapnumber, 1);
    EXPECT_EQ(state.map.nomaploaded, 0);
    EXPECT_TRUE(state.map.gamePresent());
    EXPECT_EQ(redraws, 1);
}

TEST_F(MenuTest, ARefusedMapFileLeavesTheGameAndTheMenu) {
    // Cut short; and a path whose first two tiles point at each other.
    for (const char* map : {"5,5,1,1\n", "3,3,1,1,3,3 2,4 0,0 0,0 2,3 0,0 0,0 0,0 0,0 2,0\n"}) {
        SCOPED_TRACE(map);
        writeFile("map2.txt", map);
        // The recorded messages would add up over the passes, and the ASSERT below expects exactly
        // one for each map.
        dialogs.messages.clear();
        state.choices = {2, modes::kTraditional, 0, purposes::kNewGame};
        const GameState before = state;
        open(menus::kDifficulty, 1);
        press(keys::kEnter);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].rfind("The new game could not be set up: ", 0), 0u);
        EXPECT_EQ(state.game, before.game);
        EXPECT_EQ(state.map, before.map);
        expectMenu(menus::kDifficulty, 1);
    }
}

TEST_F(MenuTest, TheDifficultyMenusPreviousMenuItem) {
    open(menus::kDifficulty, 3);
    press(keys::kTab);
    EXPECT_EQ(queued(), (Strings{"previousmenu.wav 18"}));
    press(keys::kEnter);
    // Going back lands on item 0 and speaks only the menu's title; coming forward from a map lands
    // on item 1.
    EXPECT_EQ(queued(), (Strings{"selectgamemode.wav 18"}));
    expectMenu(menus::kGameMode, 0);
}

TEST_F(MenuTest, AFailedTopTenFetchReturnsToTheMainMenu) {
    // With purpose kTopTen, Enter asks for a score list instead of starting a game. The fetch
    // fails here because ok is still 0. The file name joins mode, map and item: SD, 2 and 3.
    state.choices = {2, modes::kSuddenDeath, 0, purposes::kTopTen};
    open(menus::kDifficulty, 3);
    press(keys::kEnter);
    EXPECT_EQ(fetch.asked, (Strings{"hsSD2-3.txt"}));
    EXPECT_EQ(topTen.hsfile, "hsSD2-3.txt");
    EXPECT_EQ(queued(), (Strings{"nointernet.wav 18", "mainmenu.wav 18"}));
    expectMenu(menus::kMain, 0);
    EXPECT_TRUE(voices.log.empty());
}

TEST_F(MenuTest, AFetchedTopTenListSpeaksForThisMapThenTheFirstEntry) {
    fetch.ok = 1;
    state.choices = {4, modes::kApocalypse, 0, purposes::kTopTen};
    open(menus::kDifficulty, 1);
    press(keys::kEnter);
    EXPECT_EQ(fetch.asked, (Strings{"hsA4-1.txt"}));
    // Each sentence gets a voice of its own, with rate and volume set again, while the recorded
    // phrase for the difficulty goes to the queue.
    EXPECT_EQ(voices.log,
              (Strings{"new voice", "rate -1", "volume 75", "speak \"For this map.\" flags 0",
                       "new voice", "rate -1", "volume 75",
                       "speak \"first place is Ann, with 2500 points. .\" flags 0"}));
    EXPECT_EQ(queued(), (Strings{"easy.wav 18"}));
    expectMenu(menus::kTopTen, 1);
    EXPECT_EQ(state.choices.menupurpose, purposes::kTopTen);
}

// ---- top-10 menu -----------------------------------------------------------

TEST_F(MenuTest, EveryKeySpeaksTheCurrentEntryWithANewVoice) {
    topTen.hsnames[2] = "Bo";
    topTen.hsscores[2] = 1200;
    open(menus::kTopTen, 2);
    press(keys::kA);
    press(keys::kLeft);
    EXPECT_EQ(voices.log, (Strings{"new voice", "rate -1", "volume 75",
                                   "speak \"second place is Bo, with 1200 points. .\" flags 0",
                                   "new voice", "rate -1", "volume 75",
                                   "speak \"second place is Bo, with 1200 points. .\" flags 0"}));
    EXPECT_TRUE(queued().empty());
}

TEST_F(MenuTest, ShiftTabOnTheFirstEntryGoesToThePreviousMenuItem) {
    open(menus::kTopTen, 1);
    press(keys::kTab, 1);
    // Ten entries come before the previous-menu item, so going back from 1 wraps to 11.
    expectMenu(menus::kTopTen, 11);
    EXPECT_EQ(queued(), (Strings{"previousmenu.wav 18"}));
    phrases.setSaydelay(4);
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"mainmenu.wav 18"}));
    EXPECT_EQ(phrases.saydelay(), 4);
    expectMenu(menus::kMain, 0);
}

TEST_F(MenuTest, WithoutAVoiceTheEntryGoesToTheScreenReader) {
    voices.fail = true;
    // Entry 10 was never filled in, so its name is blank and its score 0, and the sentence is
    // still spoken whole.
    open(menus::kTopTen, 10);
    press(keys::kA);
    EXPECT_EQ(screenReader.said, (Strings{"nvda tenth place is , with 0 points. ."}));
}

TEST(TopTenFileName, ByGameModeMapAndDifficulty) {
    const char* names[] = {"",           "hs2-3.txt",   "hsSD2-3.txt", "hsK2-3.txt",
                           "hsJ2-3.txt", "hsSP2-3.txt", "hsA2-3.txt"};
    // Map 2 and difficulty 3 differ, so swapping them would show. Mode 1 adds no letters after hs.
    for (int mode = 1; mode <= 6; ++mode) EXPECT_EQ(topTenFileName(mode, 2, 3), names[mode]);
    EXPECT_EQ(topTenFileName(1, 4, 1), "hs4-1.txt");
}

}  // namespace
}  // namespace turvane::play_test
