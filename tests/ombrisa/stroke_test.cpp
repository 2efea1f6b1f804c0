// Strokes into direction digits: the sector table, the threshold, the tail
// rule, and whole strokes drawn as move events through the game's sampler.
#include "ombrisa/engine/stroke.h"

#include <gtest/gtest.h>

#include "platform/api/keys.h"
#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

using ombrisa::sectorDigit;
using ombrisa::strokeDirection;

// Checks the way from pointer movement to direction digits, first in the pure functions and then
// through a game driven by presses, moves and timer ticks. An angle picks a digit, a threshold
// filters small movements, and the digits collect in a straight and a diagonal string on the
// stroke state. The fixture tests also cover what a press or release does besides drawing: sounds,
// pointer warps, the training beacon and the menu gate.
TEST(Sector, BoundsBelongToTheSectorBelow) {
    // Angles start at left and pass through down (90), right (180) and up (270), in sectors 45
    // degrees wide centred on the eight directions. Sector 4 wraps round zero: 337.5 is still 7,
    // 337.5001 is already 4.
    const std::pair<double, char> cases[] = {
        {0, '4'},     {22.5, '4'},  {22.5001, '1'},  {67.5, '1'},  {67.5001, '2'}, {90, '2'},
        {112.5, '2'}, {157.5, '3'}, {180, '6'},      {202.5, '6'}, {247.5, '9'},   {270, '8'},
        {292.5, '8'}, {337.5, '7'}, {337.5001, '4'}, {359.9, '4'},
    };
    for (const auto& [angle, digit] : cases) EXPECT_EQ(sectorDigit(angle), digit) << angle;
}

TEST(StrokeDirection, ThresholdAndZeroGrowth) {
    struct Case {
        double dx, dy;
        std::optional<char> digit;
    };
    // One axis over the threshold is enough: (10, 11) gives 3 although x alone would not count.
    // Positive y points down, so (0, 11) is 2 and (0, -11) is 8.
    const Case cases[] = {
        {0, 0, std::nullopt},    // holding still
        {10, 10, std::nullopt},  // exactly the threshold on both axes
        {-10, -10, std::nullopt},
        {11, 0, '6'},   // dy 0 counts as 1: a push right
        {-11, 0, '4'},  // and a push left
        {10, 11, '3'},  // one unit more on either axis
        {0, 11, '2'},
        {0, -11, '8'},
        {-30, 30, '1'},
        {30, -30, '9'},
        {-30, -30, '7'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strokeDirection(c.dx, c.dy, 10), c.digit) << c.dx << "," << c.dy;
}

// The third argument is the threshold and the comparison is strict: with 190, a movement of 190
// gives no digit and 191 gives 6.
TEST(StrokeDirection, ThresholdScalesTheDeadZone) {
    EXPECT_EQ(strokeDirection(190, 0, 190), std::nullopt);
    EXPECT_EQ(strokeDirection(191, 0, 190), '6');
}

// Only the last two digits are compared: 4644 loses its final 4, while 464 stays whole because its
// tail is 6 then 4.
TEST(TailRule, DropsOnlyARepeatedLastDigit) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"4", "4"}, {"44", "4"}, {"464", "464"}, {"4644", "464"}};
    // The pairs are copied, not bound by reference, because dropRepeatedTail changes its string in
    // place and the table is const.
    for (auto [before, after] : cases) {
        ombrisa::dropRepeatedTail(before);
        EXPECT_EQ(before, after);
    }
}

// Whole strokes: legs of (dx, dy) per move event, two events a tick.
struct Leg {
    // Movement for a single event, so a leg of (-6, 0) travels 12 units in a tick, just over the
    // 10 that yield no sample.
    double dx, dy;
    int ticks;
};

struct StrokeCase {
    const char* name;
    std::vector<Leg> legs;
    const char* straight;
    const char* diag;
};

class StrokeTest : public GameTest {};

TEST_F(StrokeTest, StrokesBecomeDigits) {
    // Straight and diagonal digits collect separately, and a digit equal to the last one in its
    // own string is not added again. Left, down-left, left, down-left therefore leaves 4 and 1,
    // not 44 and 11.
    const StrokeCase cases[] = {
        {"holding still", {{0, 0, 6}}, "", ""},
        {"a held direction", {{0, -6, 10}}, "8", ""},
        {"purely vertical first leg", {{0, 6, 4}}, "2", ""},
        {"left, down-left, left, down-left",
         {{-6, 0, 4}, {-6, 6, 4}, {-6, 0, 4}, {-6, 6, 4}},
         "4",
         "1"},
        {"right then up", {{6, 0, 4}, {0, -6, 4}}, "68", ""},
        {"slash's shape", {{-6, 0, 4}, {6, -6, 4}, {6, 6, 4}}, "4", "93"},
        {"a circle's quarters",
         {{0, 6, 3}, {6, 6, 3}, {6, 0, 3}, {6, -6, 3}, {0, -6, 3}},
         "268",
         "39"},
    };
    for (const StrokeCase& c : cases) {
        press();
        for (const Leg& leg : c.legs) drag(leg.dx, leg.dy, leg.ticks);
        EXPECT_EQ(g().stroke.straightstroke, c.straight) << c.name;
        EXPECT_EQ(g().stroke.diagstroke, c.diag) << c.name;
        // A press during a stroke does not start a new one, so the release is needed before the
        // next case can begin with empty strings.
        release();
    }
}

// Five ticks in one direction must give a single sound. Left and down-left load different files
// and take pool channels 4 and 5 in turn.
TEST_F(StrokeTest, EachNewDirectionSoundsOnceOnThePool) {
    press();
    drag(-6, 0, 5);
    drag(-6, 6, 5);
    // Log entries read time, channel, action. The time stays 0 because the clock is not advanced
    // here.
    EXPECT_EQ(soundsWith("play"), (std::vector<std::string>{"0 4 play once", "0 5 play once"}));
    EXPECT_EQ(soundsWith("load"),
              (std::vector<std::string>{"0 4 load 5.wav", "0 5 load equip.wav"}));
    EXPECT_EQ(soundsWith("volume"),
              (std::vector<std::string>{"0 4 volume -2000", "0 5 volume -2000"}));
}

// With soundmapmode set, the note for a direction goes to fixed channel 3 instead of the rotating
// pool that starts at 4.
TEST_F(StrokeTest, SoundMapModeSoundsNotesOnChannelThree) {
    g().training.soundmapmode = 1;
    press();
    drag(6, 0, 3);
    EXPECT_EQ(soundsWith("load"), (std::vector<std::string>{"0 3 load so.wav"}));
    EXPECT_EQ(soundsWith("play"), (std::vector<std::string>{"0 3 play once"}));
}

TEST_F(StrokeTest, ExactlyTheThresholdIsNoSampleAndOneUnitMoreIs) {
    press();
    push(1, 0);  // leaves the reference point: the next tick takes the base
    g().Timer1_Timer();
    // Counted only after the base is taken, so warps made by the press itself do not enter the
    // comparison.
    const int warps = pointer.warps;
    push(9, 0);  // the pointer now stands 10 from the reference point
    g().Timer1_Timer();
    EXPECT_EQ(g().stroke.straightstroke, "");
    EXPECT_EQ(pointer.warps, warps);
    push(1, 0);  // 11
    g().Timer1_Timer();
    EXPECT_EQ(g().stroke.straightstroke, "6");
    EXPECT_EQ(pointer.warps, warps + 1);  // a sample re-centres the pointer
}

TEST_F(StrokeTest, PressWarpsToTheWindowCentre) {
    // Left, top, width and height. The odd width puts the centre on a half pixel, which exposes
    // the rounding; vertically 600 / 2 + 50 is exactly 350.
    window.rect = {100, 50, 801, 600};
    press();
    EXPECT_EQ(pointer.at.x, 500);  // 400.5 + 100, a half to the even neighbour
    EXPECT_EQ(pointer.at.y, 350);
    EXPECT_EQ(g().stroke.drawing, 1);
}

// A held key sends repeated presses. If the second one restarted the stroke, the 4 drawn before it
// would be lost and only the 1 would remain.
TEST_F(StrokeTest, RepeatedPressDoesNotRestartTheStroke) {
    press();
    drag(-6, 0, 4);
    press();  // Z repeating
    drag(-6, 6, 4);
    EXPECT_EQ(g().stroke.straightstroke, "4");
    EXPECT_EQ(g().stroke.diagstroke, "1");
}

TEST_F(StrokeTest, ZAndXReleasesEndTheStroke) {
    // 90 and 88 are the key codes of Z and X. Both must clear the current and last direction as
    // well as the drawing flag.
    for (int key : {90, 88}) {
        press();
        drag(-6, 0, 3);
        g().Form_KeyUp(key, 0);
        EXPECT_EQ(g().stroke.drawing, 0) << key;
        EXPECT_EQ(g().stroke.curdir, "");
        EXPECT_EQ(g().stroke.lastdir, "");
    }
    g().Form_KeyUp(platform::keys::kA, 0);  // any other key does nothing
}

// With a menu open, a press starts no stroke and a move does not even record the pointer position.
TEST_F(StrokeTest, MenusIgnoreTheMouse) {
    g().menu.menustate = 1;
    press();
    EXPECT_EQ(g().stroke.drawing, 0);
    g().Form_MouseMove(0, 0, 10, 10);
    EXPECT_EQ(g().stroke.mousex, 0);
}

TEST_F(StrokeTest, PressesInTrainingCutTheSpokenPhrase) {
    // Puts a sound on the phrase channel first, so that the press has something to stop; the
    // expected log entry shows that this is channel 0.
    g().channels.setsound(ombrisa::phraseslot, g().sound2("topic.wav"));
    g().training.beaconmode = 1;
    g().Form_MouseDown(4, 0, 0, 0);
    EXPECT_EQ(soundsWith("stop").back(), "0 0 stop");
}

TEST_F(StrokeTest, RightButtonRestartsTheBeaconAfterItsWait) {
    g().paths.mapcount[3] = 2;
    g().paths.mapx[3][1] = 40;
    g().paths.mapy[3][1] = 60;
    g().training = {};
    g().training.mapnum = 3;
    g().training.beaconmode = 1;
    g().training.waypoint = 7;
    // Starts at -1, a value the beacon speed is not expected to take, so an event that did not run
    // cannot pass for the expected 0.
    double speedDuringWait = -1;
    // The press is delivered from the event loop because its handler waits. The event at 1000 then
    // runs inside that wait and catches the beacon standing still.
    loop.events.emplace(0, [&] { g().Form_MouseDown(2, 0, 0, 0); });
    loop.events.emplace(1000, [&] { speedDuringWait = g().training.beaconspeed; });
    // Forty ticks of 50 ms reach 2000 ms. By then the beacon has its speed back but must still
    // stand on the first point of path 3.
    runTicks(40);  // to the end of the wait, before the beacon walks
    EXPECT_EQ(speedDuringWait, 0);
    EXPECT_EQ(g().training.beaconspeed, 2);
    EXPECT_EQ(g().training.beaconx, 40);
    EXPECT_EQ(g().training.targety, 60);
    EXPECT_EQ(g().training.waypoint, 1);
    EXPECT_EQ(window.clears, 1);
    EXPECT_EQ(soundsWith("load webegin.wav"), std::vector<std::string>{"0 4 load webegin.wav"});
}

TEST_F(StrokeTest, RightButtonPlaysTheSoundMapInSoundMapTraining) {
    g().training.soundmapmode = 1;
    g().training.mapnum = 1;
    g().Form_MouseDown(2, 0, 0, 0);
    // Map 1 plays soundmap2.wav because the file names of the first two maps are crossed over.
    EXPECT_EQ(soundsWith("load"), std::vector<std::string>{"0 4 load soundmap2.wav"});
}

}  // namespace
}  // namespace ombrisa_test
