// The two missions on their shipped maps: whole playthroughs to both endings,
// a lost game each, and the scripted doors, computers and goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "fixture.h"

namespace velloq::test {
namespace {

const std::string kWin1 =
    "You have escaped the vault, congradulations on a job well done!  Main menu.";
const std::string kWin2 =
    "Your thumb presses the button marked surface.  The elevator doors slowly close, and you feel "
    "yourself moving up toward the surface.  Congradulations on a job well done!  Main menu.";

// A mission begun from its shipped map, with everything spoken recorded and
// every message of every tick kept.
struct Mission {
    explicit Mission(int mission) : game(VELLOQ_ASSETS) {
        game.setSeams({[this](const std::string& text) {
                           said.push_back(text);
                           const auto& rows = game.state().list1.rows;
                           heard.insert(heard.end(), rows.begin(), rows.end());
                       },
                       {}});
        const FileOutcome outcome = game.beginmission(mission);
        EXPECT_TRUE(outcome.ok) << outcome.detail;
    }

    // U, D, L, R step; W waits; W<n> waits n times; J<t> jumps to tick t.
    // Returns the first action that was refused or that came after the
    // mission ended, or an empty text when all were taken.
    std::string play(const std::string& script) {
        std::istringstream in(script);
        std::string action;
        while (in >> action) {
            if (game.state().flow.mission == 0) return action + " after the end";
            bool taken = true;
            const char kind = action[0];
            if (kind == 'U') taken = game.step(kUp);
            if (kind == 'D') taken = game.step(kDown);
            if (kind == 'L') taken = game.step(kLeft);
            if (kind == 'R') taken = game.step(kRight);
            if (kind == 'J') taken = game.timejump(action.substr(1));
            if (kind == 'W') {
                const int times = action.size() > 1 ? std::stoi(action.substr(1)) : 1;
                for (int i = 0; i < times && taken; ++i) taken = game.wait();
            }
            if (!taken) return action + " refused: " + said.back();
        }
        return "";
    }

    bool wasHeard(const std::string& message) const {
        return std::find(heard.begin(), heard.end(), message) != heard.end();
    }

    // Puts the current self on (x, y) at tick t, as if it had walked there.
    void standAt(int x, int y, int t) {
        State& s = game.state();
        s.clock.tick = t;
        s.clock.maxtick = std::max(s.clock.maxtick, t);
        const int c = s.selves.selfcount;
        s.selves.selfact[t][c] = kStandStill;
        s.selves.selfx[t][c] = x;
        s.selves.selfy[t][c] = y;
        game.recheck();
    }

    int tile(int x, int y) { return game.state().map.tiles[x][y]; }
    // Whether the current tick's messages hold this one.
    bool has(const std::string& message) {
        const auto& rows = messages();
        return std::find(rows.begin(), rows.end(), message) != rows.end();
    }
    std::vector<std::string>& messages() { return game.state().list1.rows; }

    Game game;
    std::vector<std::string> said;
    std::vector<std::string> heard;
};

// Out of the cell block before the vault seals; a first self holds the
// control room's switch from tick 9 to 30 while a second, sent back to tick
// 8, takes the password and opens the main doors; in the lab the second self
// stands above the supervisor so that a third, sent back from beside him, can
// kill him from the side; the third deletes the backup data and leaves.
const char* kMission1Win =
    "R R D D D D D D D W21 J8 "
    "R U U U R R R R D D R R R L L L U U L L L L L "
    "L L D L D D W W R J37 "
    "D L U U U R U R R U U U R R R R R R R U D L L L L L U U";

TEST(VelloqMission1, PlaysThroughToTheEscape) {
    Mission m(1);
    EXPECT_EQ(m.play(kMission1Win), "");
    EXPECT_EQ(m.said.back(), kWin1);
    EXPECT_EQ(m.game.state().flow.mission, 0);
    EXPECT_EQ(m.game.state().flow.menustate, 1);
    for (const char* message : {
             "You have escaped the cell block.",
             "The door at K-7 has just been opened.",
             "You have jumped through time.",
             "You have hacked the computer, and now know the password to the main doors.  Walk "
             "up to the doors to enter the password.",
             "Password entered.  The main doors have opened.",
             "Guards have noticed you and will lock down the room within moments!  If you can, "
             "kill them before any are able to pull the alarm.",
             "You have killed the Supervisor at C-10.",
             "You now have a key card to access the backup server.",
             "The guards have sealed off the lab in an effort to trap you inside.",
             "Using the supervisor's key card, you have deleted the labs data from studying you.",
         })
        EXPECT_TRUE(m.wasHeard(message)) << message;
    EXPECT_EQ(m.game.state().selves.selfcount, 2);
}

TEST(VelloqMission1, StandingInTheControlRoomDoorWhenItClosesIsDeath) {
    Mission m(1);
    // The second self waits in the doorway after the first has left the switch.
    EXPECT_EQ(m.play("R R D D D D D D D W21 J8 R U U U R R R R D W14"), "");
    EXPECT_EQ(m.said.back(),
              "You have been smashed by one of the building's large steel doors.  In time, they "
              "will be able to clean you up, but some poor janitor is going to have a rough day.  "
              "Game over.  Main menu.");
    EXPECT_EQ(m.game.state().clock.tick, 31);
    EXPECT_EQ(m.game.state().flow.mission, 0);
}

TEST(VelloqMission1, WithoutTheSwitchTheControlRoomStaysShut) {
    Mission m(1);
    EXPECT_EQ(m.play("R R D D D D R R R R R"), "");
    EXPECT_EQ(m.play("D"), "D refused: Cannot walk through the closed door.");
}

TEST(VelloqMission1, TheLabSealsFourteenTicksAfterItIsEntered) {
    Mission m(1);
    m.standAt(3, 7, 20);
    EXPECT_EQ(m.game.state().events.evflag[1], 34);
    EXPECT_EQ(m.game.state().events.evtext[1], "Kill the guards");
    for (int t = 21; t <= 35; ++t) {
        ASSERT_TRUE(m.game.wait());
        const bool sealing = t == 34;
        EXPECT_EQ(m.tile(4, 5), t < 34 ? kOpenDoor : kClosedDoor) << t;
        EXPECT_EQ(m.tile(4, 6), t < 34 ? kOpenDoor : kClosedDoor) << t;
        EXPECT_EQ(m.has("The guards have sealed off the lab in an effort to trap you inside."),
                  sealing)
            << t;
    }
}

TEST(VelloqMission1, TheLabStaysOpenOnceItsFiveGuardsAreDead) {
    Mission m(1);
    for (int guard = 2; guard <= 6; ++guard) m.game.state().npcs.npcstate[guard].fill(kDead);
    m.standAt(3, 7, 20);
    for (int t = 21; t <= 36; ++t) ASSERT_TRUE(m.game.wait());
    EXPECT_EQ(m.tile(4, 5), kOpenDoor);
}

TEST(VelloqMission1, ThePasswordNeedsTheComputerFirst) {
    Mission m(1);
    m.standAt(6, 5, 10);
    EXPECT_EQ(m.game.state().events.evflag[3], -1);
    EXPECT_EQ(m.tile(5, 5), kClosedDoor);
    m.standAt(14, 8, 11);
    EXPECT_EQ(m.messages().at(0),
              "You have hacked the computer, and now know the password to the main doors.  Walk up "
              "to the doors to enter the password.");
    m.standAt(14, 8, 12);
    EXPECT_EQ(m.messages().at(0),
              "You already know the door password.  Walk up to the doors to enter the password.");
    m.standAt(6, 6, 50);
    EXPECT_EQ(m.game.state().events.evflag[3], 50);
    EXPECT_EQ(m.tile(5, 5), kOpenDoor);
    EXPECT_EQ(m.messages().at(0), "Password entered.  The main doors have opened.");
}

TEST(VelloqMission1, TheMainDoorsFollowTheirScheduleAfterAJumpBack) {
    Mission m(1);
    m.game.state().events.evflag[2] = 1;
    m.standAt(6, 5, 50);
    ASSERT_EQ(m.game.state().events.evflag[3], 50);
    ASSERT_TRUE(m.game.timejump("30"));
    EXPECT_EQ(m.tile(5, 5), kClosedDoor);
    ASSERT_TRUE(m.game.step(kRight));  // out of the way of the self that arrives at 50
    for (int t = 32; t <= 50; ++t) {
        EXPECT_EQ(m.tile(5, 6), kClosedDoor) << t - 1;
        ASSERT_TRUE(m.game.wait());
    }
    EXPECT_EQ(m.tile(5, 5), kOpenDoor);
    EXPECT_EQ(m.tile(5, 6), kOpenDoor);
}

TEST(VelloqMission1, TheVaultSealsAgainWheneverTickTwoIsResolved) {
    Mission m(1);
    const std::string sealed =
        "The vault doors have sealed shut to protect the rest of the base.  This probably happens "
        "automatically after authorized people enter or leave.";
    EXPECT_EQ(m.play("W W"), "");
    EXPECT_EQ(m.messages().at(0), sealed);
    EXPECT_EQ(m.tile(5, 2), kClosedDoor);
    EXPECT_EQ(m.play("L J1"), "");
    EXPECT_EQ(m.tile(5, 3), kOpenDoor);
    EXPECT_EQ(m.play("W"), "");
    EXPECT_EQ(m.messages().at(0), sealed);
}

TEST(VelloqMission1, TheExitOpensFromTheTickTheDataWasDeleted) {
    Mission m(1);
    m.standAt(13, 2, 30);
    EXPECT_EQ(m.messages().at(0), "You need a supervisor's key card to access this computer.");
    m.game.state().npcs.npcstate[8][31] = kDead;
    m.standAt(13, 3, 31);
    EXPECT_EQ(m.messages().at(0), "You now have a key card to access the backup server.");
    m.standAt(13, 2, 40);
    EXPECT_EQ(m.game.state().events.evflag[6], 40);
    EXPECT_EQ(m.tile(7, 1), kFloor);

    m.standAt(8, 2, 39);
    EXPECT_EQ(m.messages().at(0),
              "Before leaving, you need to destroy any information these men have learned about "
              "you.");
    EXPECT_EQ(m.tile(7, 1), kWall);
    EXPECT_EQ(m.tile(8, 1), kWall);
    m.standAt(7, 2, 40);
    EXPECT_EQ(m.messages().at(0).rfind("For the rest of the world, only moments have passed", 0),
              0u);
    EXPECT_EQ(m.tile(8, 1), kFloor);
}

TEST(VelloqMission1, TwoSelvesOnTheGoalEndTheMissionOnce) {
    Mission m(1);
    State& s = m.game.state();
    s.events.evflag[6] = 10;
    s.selves.selfcount = 1;
    s.selves.selfact[45][0] = kStandStill;
    s.selves.selfx[45][0] = 7;
    s.selves.selfy[45][0] = 1;
    m.said.clear();
    m.standAt(8, 1, 45);
    EXPECT_EQ(m.said, std::vector<std::string>{kWin1});
    EXPECT_EQ(s.flow.haltcheck, 1);
    EXPECT_EQ(s.flow.mission, 0);
}

TEST(VelloqMission1, NoScriptRunsOutsideAMission) {
    for (int mission : {0, 3}) {
        Mission m(1);
        m.game.state().flow.mission = mission;
        m.standAt(4, 2, 2);
        EXPECT_EQ(m.tile(5, 2), kOpenDoor);  // as the map stores it
    }
}

// Past the walking armed guard with two dodges; a first self holds the
// office door's switch from tick 19 to 30 while a second, sent back to tick
// 18, uses the computer (dodging the guard beside it), comes out, dodges the
// corridor guard twice more and takes the elevator.
const char* kMission2Win =
    "R R R R R R R R R R D D D D D D D D D W11 J18 "
    "L U U L L L U R D R R U U U U R U U U L L L L L L L L L L D D D D D D D D D D R";

TEST(VelloqMission2, PlaysThroughToTheElevator) {
    Mission m(2);
    EXPECT_EQ(m.play(kMission2Win), "");
    EXPECT_EQ(m.said.back(), kWin2);
    EXPECT_EQ(m.game.state().flow.mission, 0);
    for (const char* message : {
             "The Armed guard at L-3 is about to shoot, up!  Anyone, standing in a line above him "
             "on the next tick, will die.",
             "The Armed guard at L-3 fired a bullet into the wall at L-1.",
             "The door at K-9 has just been opened.",
             "The supervisor's key card works on this computer too.  The Docking room doors have "
             "opened.",
             "The Armed guard at H-9 fired a bullet into the wall at N-9.",
         })
        EXPECT_TRUE(m.wasHeard(message)) << message;
}

TEST(VelloqMission2, StandingInTheLineOfFireIsDeath) {
    Mission m(2);
    EXPECT_EQ(m.play("R R R R R R R R R W"), "");
    EXPECT_EQ(m.said.back(), "You were shot by the Armed guard at L-3.");
    EXPECT_EQ(m.game.state().flow.mission, 0);
}

TEST(VelloqMission2, TheDockingDoorsOpenFromTheComputersTick) {
    Mission m(2);
    m.standAt(3, 8, 5);
    EXPECT_EQ(m.tile(3, 9), kClosedDoor);
    m.standAt(9, 9, 24);
    EXPECT_EQ(m.game.state().events.evflag[1], 24);
    EXPECT_EQ(m.game.state().events.evtext[1], "Docking doors opened");
    EXPECT_TRUE(
        m.has("The supervisor's key card works on this computer too.  The Docking room "
              "doors have opened."));
    EXPECT_FALSE(m.has("The Docking room doors have opened."));
    m.standAt(9, 9, 24);  // the same tick resolved again
    EXPECT_TRUE(m.has("The Docking room doors have opened."));
    m.standAt(3, 8, 23);
    EXPECT_EQ(m.tile(2, 9), kClosedDoor);
    m.standAt(3, 8, 60);
    EXPECT_EQ(m.tile(2, 9), kOpenDoor);
    EXPECT_EQ(m.tile(3, 9), kOpenDoor);
}

}  // namespace
}  // namespace velloq::test
