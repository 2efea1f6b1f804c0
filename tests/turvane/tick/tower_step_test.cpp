// The towers' step: targeting, cooldown, each tower type's effect, kills,
// and the positioned shot on the rotating shot slots.
#include "turvane/engine/tower_step.h"

#include <gmock/gmock.h>

#include <random>

#include "common/spoken_numbers.h"
#include "tick_fixture.h"

namespace turvane::testing {
namespace {

using ::testing::ElementsAre;

// Runs the towers' step directly, without the game tick, so monsters stay exactly where a test
// puts them. A test places towers and monsters in the shared state, calls step.run with the bounty
// paid for each kill, and reads back targets, cooldowns, hit points, score, speech and sound
// calls. Within one run the towers act in slot order, and each sees what earlier towers did to the
// monsters. Tests that loop over cases set towercount to 0 first, so that the next tower placed
// takes slot 1 again.
class TowerStepTest : public TickFixture {
  protected:
    TowerStepTest() {
        state.game.money = 100;
        // The listener far from the towers by default, so shots stay silent
        // unless a test moves it.
        state.cursor.cursorx = 20;
        state.cursor.cursory = 20;
    }

    // Places the listener on tile (x, y) at (offx, offy) hundredths inside
    // it, through the virtual mouse as the mouse handler would.
    void setListener(int x, int y, int offx, int offy) {
        state.cursor.cursorx = x;
        state.cursor.cursory = y;
        // tx = 1 + (v * size * 100) \ 500, so v = 5 n / size gives tx = n + 1.
        auto v = [](int off, int size) { return 5.0 * (off == 0 ? 99 : off - 1) / size; };
        // Offset 90 on the 8-wide map uses n = 89, so v = 55.6 and tx = 90. Offset 0 cannot be
        // reached with n = -1, so it goes through n = 99, which gives tx = 100.
        state.cursor.mousevx = v(offx, state.map.mapwidth);
        state.cursor.mousevy = v(offy, state.map.mapheight);
    }

    TowerStep step{state, sounds};
};

TEST_F(TowerStepTest, AimsAtTheMonsterInRangeThatHasWalkedFarthest) {
    Tower& rifle = placeTower(towers::kRifle, 4, 3);  // range 1.4
    placeMonster(1, 3, 3, 0, 0, 1000, 150);           // 1 tile west
    placeMonster(2, 5, 3, 0, 0, 1000, 150);           // 1 tile east, as far walked
    placeMonster(3, 7, 4, 0, 0, 1000, 900);           // farthest, out of range
    // In reach but with distance 0. It is the only candidate left once monsters 1 and 2 are dead,
    // which makes the last check meaningful.
    placeMonster(4, 4, 2, 0, 0, 1000, 0);             // in range, walked nothing
    step.run(2);
    EXPECT_EQ(rifle.towertarget, 1) << "ties go to the lower slot";

    // One hundredth more is enough to win: the distance walked decides, and the slot only settles
    // exact ties.
    state.monsters[2].monsterdistance = 151;
    rifle.towercooldown = 0;
    step.run(2);
    EXPECT_EQ(rifle.towertarget, 2);

    state.monsters[1].monsterhp = 0;
    state.monsters[2].monsterhp = 0;
    step.run(2);
    EXPECT_EQ(rifle.towertarget, 0) << "a monster that walked nothing is never chosen";
}

// The target a plain scan of the monster table in slot order chooses.
int scannedTarget(const GameState& s, int z) {
    const Tower& t = s.towers[z];
    int target = 0;
    // Starting at 0 with a strict comparison gives both rules at once: a monster that walked
    // nothing never wins, and on a tie the lower slot stays.
    double best = 0;
    for (int m = 1; m <= s.game.monstercount; ++m) {
        const Monster& mo = s.monsters[m];
        if (mo.monsterhp <= 0) continue;
        double d = tileDistance({100.0 * t.towerx, 100.0 * t.towery}, monsterPoint(mo));
        // Pushes a monster that is already slowed out of every reach used here, at most 500
        // hundredths, so a frost tower passes it over.
        if (t.towertype == towers::kFrost && mo.monsterspeed < mo.monsterbasespeed) d += 99999;
        if (d <= 100 * t.towerrange && mo.monsterdistance > best) {
            target = m;
            best = mo.monsterdistance;
        }
    }
    return target;
}

TEST_F(TowerStepTest, TargetsMatchAScanInSlotOrderOnCrowdedMaps) {
    // The fixed seed gives the same maps on every run of one build, so a failing round and tower
    // can be found again.
    std::mt19937 random(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // 150 stands twice to make ties frequent, 150.5 would tie with it if distances were rounded,
    // and 0 must never be chosen.
    const double walkedChoices[] = {0, 50, 100, 150, 150, 150.5, 900};
    for (int round = 0; round < 40; ++round) {
        state.game.towercount = 0;
        for (int z = 1; z <= 30; ++z) {
            Tower& t = placeTower(pick(1, 6), pick(0, 21), pick(0, 21));
            // Ranges run from 0.1 to 5.0 tiles, so some towers reach hardly anything and others
            // see a crowd.
            t.towerrange = pick(1, 50) / 10.0;
            t.towercooldown = 5;  // aims, does not fire
        }
        state.game.monstercount = pick(0, 120);
        for (int m = 1; m <= state.game.monstercount; ++m) {
            Monster& mo = state.monsters[m];
            mo.monsterx = pick(-1, 22);  // a few beyond the grids
            mo.monstery = pick(-1, 22);
            mo.monsterdir = pick(0, 4);
            mo.monsterprogress = pick(0, 99) + pick(0, 1) * 0.5;
            // About a quarter of the monsters are dead but keep their slots, and the step has to
            // skip them.
            mo.monsterhp = pick(0, 3) == 0 ? 0 : 50;
            mo.monsterbasespeed = 50;
            // About a third are below their base speed, which matters only to frost towers.
            mo.monsterspeed = pick(0, 2) == 0 ? 30 : 50;
            mo.monsterdistance = walkedChoices[pick(0, 6)];
        }
        step.run(1);
        for (int z = 1; z <= state.game.towercount; ++z) {
            ASSERT_EQ(state.towers[z].towertarget, scannedTarget(state, z))
                << "round " << round << " tower " << z;
        }
    }
}

TEST_F(TowerStepTest, RangeIsMeasuredToTheMonstersPlaceInsideItsTile) {
    Tower& rifle = placeTower(towers::kRifle, 4, 3);  // reach 140 hundredths
    // (3,2) moving east by 41: (341, 200) lies Int(sqrt(59² + 100²)) = 116 away.
    placeMonster(1, 3, 2, 41, 0, 1000, 10);
    step.run(2);
    EXPECT_EQ(rifle.towertarget, 1);
    // At progress 0, (300, 200) lies Int(141.4) = 141 away: out of reach.
    state.monsters[1].monsterprogress = 0;
    // The rifle is still cooling down from its first shot, yet its target changes: aiming is done
    // anew in every step, whether or not the tower can fire.
    step.run(2);
    EXPECT_EQ(rifle.towertarget, 0);
}

TEST_F(TowerStepTest, TowerFiresWhenReadyThenWaitsItsCooldown) {
    const struct {
        int roflevel;
        std::vector<int> shots;      // ticks (1-based) on which it fires
    } cases[] = {{1, {1, 16, 31}},   // 40 a minute: every 15 ticks
                 {5, {1, 12, 23}}};  // 56 a minute: 600 / 56 rounds up to 11
    for (const auto& c : cases) {
        state.game.towercount = 0;
        Tower& rifle = placeTower(towers::kRifle, 4, 3);
        rifle.roflevel = c.roflevel;
        // The tower keeps its rate as a stored value, so a changed level takes effect only once
        // the rate is worked out again. Index 1 is right because the rifle is the only tower.
        rifle.towerrof = returnstats(state, 1, stats::kRateOfFire);
        // Hit points enough to outlast every shot, so the target never dies and the spacing
        // depends on the cooldown alone.
        placeMonster(1, 3, 3, 0, 0, 1e9, 10);
        std::vector<int> fired;
        // 33 ticks take in the third shot of both cases and stop just before the faster tower's
        // fourth, due on tick 34.
        for (int t = 1; t <= 33; ++t) {
            const int before = rifle.towershots;
            step.run(2);
            if (rifle.towershots > before) fired.push_back(t);
        }
        EXPECT_EQ(fired, c.shots) << "rate-of-fire level " << c.roflevel;
    }
}

TEST_F(TowerStepTest, ReadyTowerWithoutATargetFiresAsSoonAsOneComes) {
    Tower& rifle = placeTower(towers::kRifle, 4, 3);
    for (int t = 0; t < 5; ++t) step.run(2);
    // The cooldown may run below 0 while nothing is in range; the check allows for that.
    EXPECT_LE(rifle.towercooldown, 0);
    EXPECT_EQ(rifle.towershots, 0);
    placeMonster(1, 3, 3, 0, 0, 100, 10);
    step.run(2);
    EXPECT_EQ(rifle.towershots, 1);
    // A shot sets the cooldown to the full 600 / 40 = 15, with nothing carried over from the idle
    // time.
    EXPECT_EQ(rifle.towercooldown, 15);
}

TEST_F(TowerStepTest, EachTowerTypeDealsItsOwnEffect) {
    // Towers stand on (4,3); monsters 1..3 share tile (3,3), monster 4 is on
    // (4,2) in every tower's range, monster 1 has walked farthest.
    const struct {
        const char* name;
        int type;
        // Hit points for most types, but a percentage for two: frost takes it off the speed and
        // relativity off the hit points left.
        double damage;
        double hp[4];
        // For the microwave's 6 damage, monster 1 goes from 10 to 4 by the aimed hit and to 0 by
        // the one on all in range. The others are hit once: 20 to 14, 5 to 0 and 20 to 14.
        double expectedHp[4];
        // Frost at 40 percent turns speed 60 into 36; the other types leave it alone.
        double expectedSpeed1;
        // Shots count hits, not firings: the cannon scores 3 for the three monsters on the tile,
        // the microwave 1 + 4 = 5.
        int shots, kills;
    } cases[] = {
        {"rifle", towers::kRifle, 8, {20, 20, 20, 20}, {12, 20, 20, 20}, 60, 1, 0},
        {"sniper", towers::kSniper, 40, {100, 100, 100, 100}, {60, 100, 100, 100}, 60, 1, 0},
        {"cannon splashes its target's tile",
         towers::kCannon,
         68,
         {100, 60, 200, 100},
         {32, 0, 132, 100},
         60,
         3,
         1},
        {"microwave hits its target, then all in range",
         towers::kMicrowave,
         6,
         {10, 20, 5, 20},
         {0, 14, 0, 14},
         60,
         5,
         2},
        {"frost slows", towers::kFrost, 40, {100, 100, 100, 100}, {100, 100, 100, 100}, 36, 1, 0},
        {"relativity cuts a share",
         towers::kRelativity,
         50,
         {3, 100, 100, 100},
         {1, 100, 100, 100},
         60,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.game.towercount = 0;
        Tower& tower = placeTower(c.type, 4, 3);
        tower.towerdamage = c.damage;
        tower.towerrange = 1.4;
        tower.towershots = tower.towerkills = 0;  // a reused slot keeps them until a wave starts
        const int tiles[4][2] = {{3, 3}, {3, 3}, {3, 3}, {4, 2}};
        for (int i = 0; i < 4; ++i) {
            // Monster 1 has walked 50 against 10 for the rest, so every tower type aims at it. All
            // four stand 100 hundredths away, within the reach of 140.
            placeMonster(i + 1, tiles[i][0], tiles[i][1], 0, 60, c.hp[i], i == 0 ? 50 : 10);
        }
        step.run(2);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(state.monsters[i + 1].monsterhp, c.expectedHp[i]) << "monster " << i + 1;
        }
        EXPECT_DOUBLE_EQ(state.monsters[1].monsterspeed, c.expectedSpeed1);
        EXPECT_EQ(tower.towershots, c.shots);
        EXPECT_EQ(tower.towerkills, c.kills);
    }
}

TEST_F(TowerStepTest, RelativityNeverKills) {
    Tower& tower = placeTower(towers::kRelativity, 4, 3);
    tower.towerdamage = 50;
    placeMonster(1, 3, 3, 0, 0, 1, 10);
    step.run(2);
    // Half of the last hit point would leave less than 1, but relativity stops at 1.
    EXPECT_EQ(state.monsters[1].monsterhp, 1);
    EXPECT_EQ(tower.towerkills, 0);
}

TEST_F(TowerStepTest, FrostIgnoresMonstersAlreadySlowedByAnyTower) {
    Tower& weak = placeTower(towers::kFrost, 4, 3);  // slows by 40 %
    Tower& strong = placeTower(towers::kFrost, 3, 4);
    // At 80 percent this tower would bring the speed from 50 down to 10, so the 30 expected below
    // shows that only the weaker one acted.
    strong.towerdamage = 80;
    placeMonster(1, 3, 3, 0, 50, 100, 10);
    step.run(2);
    EXPECT_EQ(weak.towershots, 1);
    EXPECT_DOUBLE_EQ(state.monsters[1].monsterspeed, 30);
    EXPECT_EQ(strong.towertarget, 0);
    EXPECT_EQ(strong.towershots, 0);
}

TEST_F(TowerStepTest, KillPaysBountyScoresAndSpeaksTheMoney) {
    // The sniper aims at the same monster first but is not ready; the
    // rifle's kill takes the monster from its sights.
    Tower& other = placeTower(towers::kSniper, 2, 2);
    // Five steps from ready, so it aims without firing.
    other.towercooldown = 5;
    Tower& rifle = placeTower(towers::kRifle, 4, 3);
    slots.setsound(slots::kPhrase, snd("blank.wav"));
    phrases.say("chatter.wav", 10);
    placeMonster(1, 3, 3, 0, 0, 5, 150);  // 1.5 tiles walked
    state.game.money = 100.5;
    // The bounty of 2.5 brings 100.5 to 103, and it is this new total that is spoken, not the
    // bounty.
    step.run(2.5);
    EXPECT_EQ(state.monsters[1].monsterhp, 0);
    EXPECT_EQ(state.game.money, 103);
    // 10 points for the kill plus 19 for the short walk of 150 hundredths.
    EXPECT_EQ(state.game.score, 10 + 19);
    EXPECT_EQ(rifle.towerkills, 1);
    EXPECT_EQ(other.towertarget, 0);
    std::vector<std::string> expected;
    {
        common::PhraseQueue scratch{slots, slots::kPhrase, kSounds};
        double hold = 0;
        common::saynumber(scratch, 103, hold);
        for (size_t i = 0; i < scratch.size(); ++i) {
            expected.push_back(scratch[i].path.substr(kSounds.size() + 1) + " " +
                               std::to_string(scratch[i].ticks));
        }
        expected.push_back("gold.wav 10");
    }
    EXPECT_EQ(queued(), expected);
    EXPECT_TRUE(contains(soundLog(), "0 5 stop"));
}

TEST_F(TowerStepTest, KillScoreFallsWithTheDistanceWalked) {
    const struct {
        double distance, score;
    } cases[] = {{0.5, 29}, {150, 29}, {200, 29}, {201, 28}, {3799, 11}, {3801, 10}, {9000, 10}};
    // The bonus is 20 less one point for every 200 hundredths begun, and never below 0. 200 is
    // still the first stretch and gives 10 + 19 = 29; 201 begins the second and gives 28; 3801
    // begins the twentieth and leaves the bare 10.
    for (const auto& c : cases) {
        state.game.towercount = 0;
        state.game.score = 0;
        placeTower(towers::kSniper, 4, 3);
        placeMonster(1, 3, 3, 0, 0, 1, c.distance);
        step.run(0);
        EXPECT_EQ(state.game.score, c.score) << "walked " << c.distance;
    }
}

TEST_F(TowerStepTest, KillWithEarningsOffSilencesSpeechAndSaysNothing) {
    state.settings.earningsoff = 1;
    placeTower(towers::kRifle, 4, 3);
    slots.setsound(slots::kPhrase, snd("blank.wav"));
    phrases.say("chatter.wav", 10);
    // A value of its own shows that silencing empties the queue but leaves the delay as it was.
    phrases.setSaydelay(7);
    placeMonster(1, 3, 3, 0, 0, 5, 10);
    step.run(2);
    EXPECT_TRUE(phrases.empty());
    EXPECT_EQ(phrases.saydelay(), 7);
    EXPECT_TRUE(contains(soundLog(), "0 5 stop"));
}

TEST_F(TowerStepTest, ShotsTakeTheShotSlotsInTurn) {
    placeTower(towers::kRifle, 4, 3);
    // One below the first shot slot: the slot is moved on before each shot, so the first one uses
    // 8.
    EXPECT_EQ(step.soundslot(), 7);
    // Called directly, so the far-off listener does not silence the shots. Five shots fill slots 8
    // to 12 and the sixth wraps round to 8.
    for (int i = 0; i < 6; ++i) step.firetower(1, -100, 0);
    EXPECT_EQ(step.soundslot(), 8);
    std::vector<std::string> plays;
    for (const auto& entry : soundLog()) {
        // Keeps loads and plays only, so the order of slots can be compared without the other
        // calls in between.
        if (entry.find("play once") != std::string::npos || entry.find("load") != std::string::npos)
            plays.push_back(entry);
    }
    EXPECT_THAT(plays, ElementsAre("0 8 load rifle1.wav", "0 8 play once", "0 9 load rifle1.wav",
                                   "0 9 play once", "0 10 load rifle1.wav", "0 10 play once",
                                   "0 11 load rifle1.wav", "0 11 play once", "0 12 load rifle1.wav",
                                   "0 12 play once",
                                   "0 8 play once"));  // slot 8 holds the sound already
}

TEST_F(TowerStepTest, ShotIsHeardFromTheTowersPlace) {
    const struct {
        const char* name;
        int towerx, towery;
        // The volume falls with q, the distance in hundredths over 1.3 times the range: 390 / 3.9
        // = 100 and 99 / 3.9 = 25.4. Each unit of q costs 15, giving -1500 and -381. A longer
        // range therefore makes a tower heard from farther away.
        double range;
        int cursorx, cursory, offx, offy;
        const char* volume;  // nullptr: silent
        const char* pan;
    } cases[] = {
        // 3.9 tiles away at range 3: q = 100.
        {"far but in hearing", 2, 2, 3, 5, 2, 90, 0, "volume -1500", "pan -2267"},
        // One tile right of a listener at its tile's left edge: 2000 x 149 / 300.
        {"one tile right", 4, 3, 3, 3, 3, 1, 0, "volume -381", "pan 993"},
        // 3.4 tiles at range 1.4: q = 186.8 is above 182.
        {"beyond hearing", 2, 2, 1.4, 5, 2, 40, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.game.towercount = 0;
        Tower& tower = placeTower(towers::kRifle, c.towerx, c.towery);
        tower.towerrange = c.range;
        setListener(c.cursorx, c.cursory, c.offx, c.offy);
        // A target right beside the tower.
        placeMonster(1, c.towerx - 1, c.towery, 0, 0, 100, 10);
        soundLog();
        step.run(2);
        EXPECT_EQ(state.monsters[1].monsterhp, 92) << "damage is dealt, heard or not";
        const auto log = soundLog();
        if (c.volume) {
            EXPECT_TRUE(contains(log, c.volume));
            // The pan is 2000 × (tower minus listener + 50) / range, in hundredths. In the first
            // case 200 - 590 + 50 = -340 over 300 gives -2267, negative because the tower lies to
            // the left.
            EXPECT_TRUE(contains(log, c.pan));
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
}

}  // namespace
}  // namespace turvane::testing
