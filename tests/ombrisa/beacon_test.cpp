// The training beacon: its volume and pan by distance, its steps, reaching
// points with their hints, the end of a walk, and paths kept centred.
#include "ombrisa/engine/beacon.h"

#include <gtest/gtest.h>

#include "ombrisa/engine/files.h"
#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

using Strings = std::vector<std::string>;

TEST(BeaconLevels, VolumeAndPanByDistance) {
    struct Case {
        double dx, dy, volume, pan;
    };
    const Case cases[] = {
        {0, 0, 0, 0},             // the pointer on the beacon
        {-250, 0, -2500, 5000},   // the beacon 250 to the right sounds half right
        {250, 0, -2500, -5000},   // and to the left, half left
        {0, 250.9, -2500, 0},     // the distance's whole part counts
        {-500, 0, -5000, 10000},  // the edge of hearing
        {-900, 0, -5000, 10000},  // beyond it nothing grows further
        {300, 400, -5000, -6000},
    };
    for (const Case& c : cases) {
        const ombrisa::BeaconLevels levels = ombrisa::beaconLevels(c.dx, c.dy);
        EXPECT_EQ(levels.volume, c.volume) << c.dx << "," << c.dy;
        EXPECT_EQ(levels.pan, c.pan) << c.dx << "," << c.dy;
    }
}

TEST(BeaconStep, SharesTheStepInProportionToTheDistancesLeft) {
    ombrisa::TrainingState b;
    b.beaconspeed = 2;
    b.targetx = 1;
    b.targety = -5;
    EXPECT_FALSE(ombrisa::beaconReached(b));  // 5 to go vertically is not within a step
    ombrisa::stepBeacon(b);
    EXPECT_DOUBLE_EQ(b.beaconx, 2.0 / 6);
    EXPECT_DOUBLE_EQ(b.beacony, -10.0 / 6);
}

TEST(BeaconStep, ReachedWithinOneStepOnBothAxesOnly) {
    struct Case {
        double ax, ay, speed;
        bool reached;
    };
    const Case cases[] = {
        {1.5, 1.5, 2, true},
        {-1.5, 1.5, 2, true},
        {2, 0, 2, false},
        {0, 0, 0, false},  // a halted beacon never reaches anything
    };
    for (const Case& c : cases) {
        ombrisa::TrainingState b;
        b.beaconspeed = c.speed;
        b.targetx = c.ax;
        b.targety = c.ay;
        EXPECT_EQ(ombrisa::beaconReached(b), c.reached) << c.ax << "," << c.ay;
    }
}

TEST(BeaconHints, ListedPointsOnly) {
    EXPECT_EQ(ombrisa::beaconHint(1, 1), "upleft.wav");
    EXPECT_EQ(ombrisa::beaconHint(5, 17), "3quarters.wav");
    EXPECT_EQ(ombrisa::beaconHint(10, 16), "finishright.wav");
    EXPECT_EQ(ombrisa::beaconHint(1, 2), "");
    EXPECT_EQ(ombrisa::beaconHint(0, 1), "");
}

// Beacon training of a path on the game's tick, the pointer at (px, py).
class BeaconTest : public GameTest {
  protected:
    void train(int path, std::vector<std::pair<double, double>> points) {
        auto& paths = g().paths;
        paths.mapcount[path] = static_cast<int>(points.size());
        for (size_t j = 0; j < points.size(); ++j) {
            paths.mapx[path][j + 1] = points[j].first;
            paths.mapy[path][j + 1] = points[j].second;
        }
        g().setsound(ombrisa::beaconslot, g().sound2("dink2.wav"));
        g().menu.menustate = 1;
        g().starttraining(path);
        g().phrases.List1.clear();
        clearSounds();
    }
    void pointerAt(double x, double y) {
        g().stroke.mousex = x;
        g().stroke.mousey = y;
    }
    void walk() { g().training.beaconspeed = 2; }
    const ombrisa::TrainingState& beacon() { return g().training; }
};

TEST_F(BeaconTest, SoundsWithinRangeAndFallsSilentBeyond) {
    train(2, {{100, 100}, {100, 0}});
    pointerAt(100, 100);
    runTicks(1);
    EXPECT_EQ(sounds(), (Strings{"50 2 volume 0", "50 2 pan 0", "50 2 play once"}));
    clearSounds();
    pointerAt(600, 100);  // 500 away: the beacon is not started again
    runTicks(1);
    EXPECT_EQ(sounds(), (Strings{"100 2 volume -5000", "100 2 pan -10000"}));
}

TEST_F(BeaconTest, AHaltedBeaconStaysOnItsPoint) {
    train(2, {{100, 100}, {100, 0}});
    runTicks(20);
    EXPECT_EQ(beacon().beaconx, 100);
    EXPECT_EQ(beacon().beacony, 100);
    EXPECT_EQ(beacon().waypoint, 1);
    EXPECT_TRUE(soundsWith("load").empty());
}

TEST_F(BeaconTest, WalksAPathSpeakingItsHintsAndTheEnd) {
    // Path 6 (slash) has hints at points 1, 7 and 13; here it has 13 points,
    // each 10 units on from the one before. The beacon comes onto a point in
    // 5 ticks and counts it as reached on the tick after, which is all that
    // tick does: a leg takes 6 ticks.
    std::vector<std::pair<double, double>> points;
    for (int j = 0; j < 13; ++j) points.push_back({100.0 + 10 * j, 100});
    train(6, points);
    walk();
    runTicks(1);  // point 1 counts as reached at once
    EXPECT_EQ(soundsWith("load"), Strings{"50 4 load upright.wav"});
    EXPECT_EQ(beacon().waypoint, 2);
    EXPECT_EQ(beacon().beaconx, 100);  // it sets off on the next tick
    runTicks(1);
    EXPECT_EQ(beacon().beaconx, 102);
    clearSounds();
    runTicks(35);  // point 7 at 160, reached on tick 37
    EXPECT_EQ(soundsWith("load"), Strings{"1850 5 load left.wav"});
    clearSounds();
    runTicks(36);  // the last point, which has a hint too: both start in that tick
    EXPECT_EQ(soundsWith("load"),
              (Strings{"3650 6 load finishdownright.wav", "3650 7 load thatsit.wav"}));
    EXPECT_EQ(soundsWith("7 volume"), Strings{"3650 7 volume -500"});
    EXPECT_EQ(beacon().waypoint, 15);
    clearSounds();
    runTicks(40);  // the beacon rests on the last point and says nothing more
    EXPECT_TRUE(soundsWith("load").empty());
    EXPECT_EQ(beacon().beaconx, 220);
    EXPECT_EQ(beacon().waypoint, 55);
}

TEST_F(BeaconTest, NoHintAfterAShortPathHasEnded) {
    // Path 1 lists hints up to point 20; a path of 5 points ends long before.
    std::vector<std::pair<double, double>> points;
    for (int j = 0; j < 5; ++j) points.push_back({100, 100.0 - 4 * j});
    train(1, points);
    walk();
    runTicks(60);  // waypoint passes 6, 12, 15, 16 and 20 after the end
    EXPECT_EQ(soundsWith("load"), (Strings{"50 4 load upleft.wav", "650 5 load thatsit.wav"}));
}

TEST_F(BeaconTest, ANextPointWithinOneStepIsReachedOnTheNextTick) {
    train(2, {{100, 100}, {101, 100.5}, {150, 100}});
    walk();
    runTicks(1);  // point 1 reached; point 2 lies within a step
    EXPECT_EQ(beacon().beaconx, 100);
    EXPECT_EQ(beacon().waypoint, 2);
    runTicks(1);  // point 2 reached: the beacon jumps onto it, no further
    EXPECT_EQ(beacon().waypoint, 3);
    EXPECT_EQ(beacon().beaconx, 101);
    runTicks(1);
    EXPECT_DOUBLE_EQ(beacon().beaconx, 101 + 2 * 49 / 49.5);
}

TEST_F(BeaconTest, ResizingKeepsEveryPathsShape) {
    auto& paths = g().paths;
    paths.mapcount[3] = 3;
    paths.mapx[3] = {0, 320, 300, 350.5};
    paths.mapy[3] = {0, 240, 260, 200.25};
    g().training.mapnum = 3;
    g().Form_Resize(1024, 768);
    EXPECT_EQ(paths.mapx[3][1], 512);
    EXPECT_EQ(paths.mapy[3][1], 384);
    EXPECT_EQ(paths.mapx[3][3], 542.5);
    EXPECT_EQ(paths.mapy[3][3], 344.25);
    EXPECT_EQ(g().training.beaconx, 512);
    EXPECT_EQ(g().training.targety, 384);
    g().Form_Resize(0, 0);  // a zero-sized drawing area: point 1 at the corner
    EXPECT_EQ(paths.mapx[3][1], 0);
    EXPECT_EQ(paths.mapx[3][2], -20);
    EXPECT_EQ(paths.mapy[3][3], -39.75);
    g().Form_Resize(800, 600);
    EXPECT_EQ(paths.mapx[3][2], 380);
    EXPECT_EQ(paths.mapy[3][2], 320);
    EXPECT_EQ(paths.mapx[3][3], 430.5);
}

TEST_F(BeaconTest, ResizingDuringAWalkRestartsItFromTheCentre) {
    train(6, {{100, 100},
              {110, 100},
              {120, 100},
              {130, 100},
              {140, 100},
              {150, 100},
              {160, 100},
              {170, 100}});
    walk();
    runTicks(36);  // just come onto point 7, which is not yet counted
    EXPECT_EQ(beacon().waypoint, 7);
    EXPECT_EQ(beacon().beaconx, 160);
    g().Form_Resize(400, 400);
    EXPECT_EQ(beacon().beaconx, 200);
    EXPECT_EQ(beacon().targetx, 200);
    clearSounds();
    runTicks(1);  // the point it walked to counts as reached; then on to point 8
    EXPECT_EQ(beacon().waypoint, 8);
    EXPECT_EQ(beacon().targetx, 270);
    EXPECT_EQ(beacon().beaconx, 200);
    EXPECT_EQ(soundsWith("load"), Strings{"1850 5 load left.wav"});
    runTicks(1);
    EXPECT_EQ(beacon().beaconx, 202);
}

TEST_F(BeaconTest, TheShippedClawPathTakes320Ticks) {
    // Path 1 as it ships: 22 points over 6 legs. Each tick either reaches a
    // point or steps toward it, never both.
    const ombrisa::TrainingPaths shipped = ombrisa::readWaypoints(OMBRISA_ASSETS "/waypoints.txt");
    std::vector<std::pair<double, double>> points;
    for (int j = 1; j <= shipped.mapcount[1]; ++j)
        points.push_back({shipped.mapx[1][j], shipped.mapy[1][j]});
    ASSERT_EQ(points.size(), 22u);
    train(1, points);
    walk();
    runTicks(400);
    // Hints on ticks 1, 41, 143, 191, 212 and 278; the walk ends on tick 320.
    EXPECT_EQ(soundsWith("load"),
              (Strings{"50 4 load upleft.wav", "2050 5 load curvedownright.wav",
                       "7150 6 load straightup.wav", "9550 7 load down.wav",
                       "10600 8 load curvedownright.wav", "13900 9 load straightup.wav",
                       "16000 10 load thatsit.wav"}));
}

TEST_F(BeaconTest, RunsOnlyInBeaconTrainingWithNoMenuOpen) {
    train(2, {{100, 100}, {100, 0}});
    walk();
    g().menu.menustate = 1;
    runTicks(5);
    EXPECT_EQ(beacon().waypoint, 1);
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace ombrisa_test
