// The key cascade where its order matters most: the threshold digits, the
// keys that cut speech in training, the menu cursor, the training spell keys,
// and Escape back into a level.
#include "platform/api/keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ombrisa/engine/menus.h"
#include "tests/ombrisa/game_fixture.h"
#include "tests/support/unwritable_file.h"

namespace ombrisa_test {
namespace {

using Strings = std::vector<std::string>;

using namespace platform::keys;

// These tests send key codes through Form_KeyDown to a whole game and read the result from its
// state, its phrase queue and the sound log. Most of them put the menu, level or training fields
// into the wanted state directly rather than navigating there, so each key is tried from a known
// point. No ticks are run, so a phrase stays in the queue for spoken() to read and logged calls
// carry time 0. Tests that check what one key did to the sound clear the log just before pressing
// it.
class KeysTest : public GameTest {
  protected:
    void key(int code, int shift = 0) { g().Form_KeyDown(code, shift); }
    // Binary mode keeps the \r\n line ends that the checks spell out. A file that cannot be opened
    // reads as an empty string.
    std::string read(const std::string& name) {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The phrase the next tick speaks.
    std::string spoken() {
        // Looks at the queue's last entry without removing it, and gives an empty string when
        // nothing is queued. The folder is cut off, so "x/luck.wav" reads as "luck.wav".
        const auto& queue = g().phrases.List1;
        if (queue.empty()) return "";
        const std::string& path = queue.back();
        return path.substr(path.rfind('/') + 1);
    }
    // The order matters: training starts from the spell list, then a recording is put in the
    // phrase slot so there is speech to cut, and the log is cleared last so that it holds just
    // what the tested key causes.
    void inBeaconTraining(int spell) {
        g().menu.menustate = ombrisa::kSpellList;
        g().starttraining(spell);
        g().setsound(ombrisa::phraseslot, g().sound2("trainingbeacon.wav"));
        clearSounds();
    }
};

TEST(ThresholdDigits, TenToOneNinetyWithZeroLast) {
    // The threshold is 20 times the digit less 10, with 0 counting as ten: 5 gives 100 - 10 = 90,
    // and 0 gives 200 - 10 = 190.
    const std::pair<int, int> cases[] = {{1, 10}, {2, 30}, {5, 90}, {9, 170}, {0, 190}};
    for (const auto& [digit, threshold] : cases)
        EXPECT_EQ(ombrisa::thresholdOfDigit(digit), threshold) << digit;
}

TEST_F(KeysTest, ADigitSetsTheThresholdAndRewritesTheSettings) {
    g().menu.menustate = ombrisa::kMainMenu;
    key(kDigit5);
    EXPECT_EQ(g().stroke.threshold, 90);
    // The threshold is the first of three lines, each a number between spaces and ended by \r\n.
    EXPECT_EQ(read("settings.ini"), " 90 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(soundsWith("load"), Strings{"0 4 load braille.wav"});
    EXPECT_EQ(spoken(), "");  // the main menu takes the key no further
    EXPECT_EQ(g().menu.menuitem, 0);
    key(kKeypad7);  // the keypad's digits are not threshold keys
    EXPECT_EQ(g().stroke.threshold, 90);
}

// A threshold that cannot be saved is shown with its cause, and the click
// that confirms a saved one is not played; the new threshold holds all the same.
class ThresholdSaveFails : public KeysTest,
                           public ::testing::WithParamInterface<test_support::UnwritableWay> {};

TEST_P(ThresholdSaveFails, IsShownAndNotClicked) {
    const auto [way, cause] = GetParam();
    g().menu.menustate = ombrisa::kMainMenu;
    // A first save that works leaves 20 * 3 - 10 = 50 in the file, the value to compare with after
    // the refused one. Its click is then cleared from the log.
    key('3');
    clearSounds();
    {
        // The block keeps the file unwritable for this one key press; the guard is gone before the
        // file is read back.
        const test_support::UnwritableFile refused(file("settings.ini"), way);
        key('5');
    }
    EXPECT_EQ(g().stroke.threshold, 90);
    EXPECT_EQ(soundsWith("braille"), Strings{});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("The stroke threshold could not be saved: "), std::string::npos);
    EXPECT_NE(told[0].find(file("settings.ini") + ": " + cause + "."), std::string::npos)
        << told[0];
    if (way != test_support::Unwritable::Folder) {
        EXPECT_EQ(read("settings.ini"), " 50 \r\n 0 \r\n 0 \r\n");  // the last one saved
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, ThresholdSaveFails,
                         ::testing::ValuesIn(test_support::unwritableWays()),
                         [](const auto& info) { return test_support::nameOf(info.param.way); });

// Unlike the main menu, this one lets the digit go on after setting the threshold, so a single key
// both changes the setting and moves the cursor.
TEST_F(KeysTest, ADigitInTheDifficultyMenuAlsoSpeaksAnItem) {
    g().menu.menustate = ombrisa::kDifficultyMenu;
    key(kDigit0);
    EXPECT_EQ(g().stroke.threshold, 190);
    EXPECT_EQ(g().menu.menuitem, 4);  // none reached yet: the last item
    EXPECT_EQ(spoken(), "previousmenu.wav");
}

TEST_F(KeysTest, TheMenuCursorWrapsBothWays) {
    struct Case {
        int item, code, shift, after;
    };
    // The columns are the item before, the key, the shift state and the item after. Item 0 means
    // none reached yet: forward keys go to 1, backward ones to 3, and Enter acts as a forward key.
    // Shift reverses Tab but leaves Up as it is.
    const Case
        cases[] =
            {
                {0, kTab, 0, 1},  {0, kTab, 1, 3}, {1, kTab, 1, 3}, {3, kTab, 0, 1},
                {0, kDown, 0, 1}, {0, kUp, 0, 3},  {2, kUp, 1, 1},  {0, kEnter, 0, 1},
                {2, kTab, 2, 2},  // Ctrl+Tab speaks the item it stands on
            };
    for (const Case& c : cases) {
        // Replaces the whole menu state, so no case starts from the cursor the last one left.
        g().menu = {ombrisa::kMainMenu, c.item, 0};
        key(c.code, c.shift);
        EXPECT_EQ(g().menu.menuitem, c.after) << c.item << " " << c.code << " " << c.shift;
        EXPECT_EQ(g().menu.menustate, ombrisa::kMainMenu);
    }
}

// The last argument is the highest level open: with 3, level 3 has its plain phrase and level 4
// the locked one. Level 1 is open even at 0, and an item past the end of the spell list gives an
// empty name.
TEST_F(KeysTest, LevelsMenuSpeaksLockedLevels) {
    EXPECT_EQ(ombrisa::menuItemPhrase(ombrisa::kLevelsMenu, 1, 0), "level1.wav");
    EXPECT_EQ(ombrisa::menuItemPhrase(ombrisa::kLevelsMenu, 3, 3), "level3.wav");
    EXPECT_EQ(ombrisa::menuItemPhrase(ombrisa::kLevelsMenu, 4, 3), "level4locked.wav");
    EXPECT_EQ(ombrisa::menuItemPhrase(ombrisa::kLevelsMenu, 11, 3), "previousmenu.wav");
    EXPECT_EQ(ombrisa::menuItemPhrase(ombrisa::kSpellList, 10, 1), "luck.wav");
    EXPECT_EQ(ombrisa::menuItemPhrase(ombrisa::kSpellList, 12, 1), "");
}

TEST_F(KeysTest, KeysThatCutSpeechInBeaconTraining) {
    struct Case {
        int code, shift;
        bool cuts;
    };
    // Z and X cut it as the mouse buttons they stand in for do.
    const Case cases[] = {
        {kZ, 0, true},     {kX, 0, true},      {kTab, 0, false},   {kUp, 0, false},
        {kDown, 0, false}, {kShift, 1, false}, {kAlt, 4, false},   {kSpace, 0, true},
        {kQ, 0, true},     {kRight, 0, true},  {kDigit3, 0, true}, {kEscape, 0, true},
    };
    for (const Case& c : cases) {
        // Training is started anew for each case, because keys such as Space and Right change its
        // state and a cut phrase could not be cut again.
        inBeaconTraining(3);
        key(c.code, c.shift);
        const bool cut = !soundsWith("0 0 stop").empty();
        EXPECT_EQ(cut, c.cuts) << c.code;
        // Lets the key go so that the next case does not begin with it held down.
        g().Form_KeyUp(c.code, c.shift);
    }
}

TEST_F(KeysTest, SpaceHaltsAndRestartsTheBeacon) {
    inBeaconTraining(3);
    key(kSpace);
    EXPECT_EQ(g().training.beaconspeed, 2);
    key(kSpace);
    EXPECT_EQ(g().training.beaconspeed, 0);
    EXPECT_EQ(soundsWith("volume -2000").size(), 2u);  // a click each time
}

// Left from spell 1 wraps to 10 and Right from 10 wraps to 1. The fields are first given values
// that beacon mode would not have, so the checks prove that changing spell switches the mode back,
// returns to waypoint 1 and drops the queued prizes.
TEST_F(KeysTest, LeftAndRightWrapThroughTheSpellsInBeaconMode) {
    inBeaconTraining(1);
    g().training.beaconmode = 0;
    g().training.soundmapmode = 1;
    g().training.waypoint = 9;
    g().prizes.prizecount = 3;
    key(kLeft);
    EXPECT_EQ(g().training.mapnum, 10);
    EXPECT_EQ(spoken(), "luck.wav");
    EXPECT_EQ(g().training.beaconmode, 1);
    EXPECT_EQ(g().training.soundmapmode, 0);
    EXPECT_EQ(g().training.waypoint, 1);
    EXPECT_EQ(g().training.beaconspeed, 0);
    EXPECT_EQ(g().prizes.prizecount, 0);
    key(kRight);
    EXPECT_EQ(g().training.mapnum, 1);
    EXPECT_EQ(spoken(), "claw.wav");
}

// Beacon mode is off and sound map mode on before Enter, and starting spell 4 leaves beacon mode
// off. Entering training also ends the running level: its number goes to 0 and its mission is
// emptied.
TEST_F(KeysTest, TrainingStartsInTheModeLastChosen) {
    g().training.soundmapmode = 1;
    g().menu = {ombrisa::kSpellList, 4, 0};
    playLevel(3);
    g().menu = {ombrisa::kSpellList, 4, 0};
    key(kEnter);
    EXPECT_EQ(g().training.mapnum, 4);
    EXPECT_EQ(g().training.beaconmode, 0);
    EXPECT_EQ(g().levels.level, 0);
    EXPECT_EQ(g().levels.mission, "");
    EXPECT_EQ(spoken(), "trainingbeacon.wav");
    EXPECT_EQ(window.clears, 1);
}

// The first Escape opens the main menu and the second returns to the level, wherever the cursor
// has moved. The music is neither loaded nor stopped on the way back, just played on.
TEST_F(KeysTest, EscapeBackIntoALevelPlaysTheMusicOn) {
    playLevel(4);
    g().setsound(ombrisa::musicslot, g().sound2("madsong2.wav"));
    key(kEscape);
    EXPECT_EQ(g().menu.menustate, ombrisa::kMainMenu);
    key(kTab);
    key(kTab);
    clearSounds();
    key(kEscape);
    EXPECT_EQ(g().menu.menustate, ombrisa::kInPlay);
    EXPECT_EQ(g().menu.menuitem, 0);
    EXPECT_EQ(sounds(), Strings{"0 1 play once"});
}

// Level 11 is the state after the tenth is passed. Its music must come back as a loop, since no
// timer renews it there.
TEST_F(KeysTest, TheEndingMusicResumesLooping) {
    playLevel(11);
    g().setsound(ombrisa::musicslot, g().sound2("madsong1.wav"));
    key(kEscape);
    clearSounds();
    key(kEscape);
    EXPECT_EQ(sounds(), Strings{"0 1 play loop"});
}

TEST_F(KeysTest, ExitEndsTheProgram) {
    g().menu = {ombrisa::kMainMenu, 3, 0};
    // The phrase is queued before the exception leaves the key handler, so it can still be read
    // afterwards.
    EXPECT_THROW(key(kEnter), platform::ProgramEnded);
    EXPECT_EQ(spoken(), "exitgame.wav");
}

}  // namespace
}  // namespace ombrisa_test
