// Each shipped map is playable: a sensible tower plan wins a traditional game
// on easy, and a player who builds nothing loses. The game tick runs the
// waves on a virtual clock with silent sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/blocking_wait.h"
#include "common/fakes.h"
#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "turvane/engine/end_of_game_report.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_tick.h"
#include "turvane/engine/new_game.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/engine/tower_catalogue.h"

namespace {

using namespace turvane;

// Indexed by tower type. The player takes these prices off the money itself.
constexpr double kBuildPrice[] = {0, 25, 65, 40, 25, 50, 40};

// A player who spends between waves: towers where they reach the most path
// (frost near the start, where its slow lasts longest), rifles for single
// monsters, microwaves for swarms, relativity for the big ones; then upgrades,
// frost first and the cheapest damage next.
class Player {
  public:
    // The path is walked once, here, so the map must be loaded before a Player is made. The state
    // is held by reference and must outlive it.
    explicit Player(GameState& state) : state_(state) { walkPath(); }

    void spend() {
        // Building comes first and is tried again after each upgrade. When the next planned tower
        // cannot be built, the money may go to an upgrade instead. Each success costs money, so
        // the loop ends.
        while (buildNext() || upgrade()) {
        }
    }

  private:
    // The path tiles in walking order.
    void walkPath() {
        const MapState& m = state_.map;
        int x = m.pathstartx, y = m.pathstarty;
        // The guard bounds the walk, so a path that missed the base could not hang the test. Both
        // the start and the base tile are recorded.
        for (int guard = 0; guard < kGridCells * kGridCells; ++guard) {
            path_.push_back({x, y});
            if (x == m.pathendx && y == m.pathendy) break;
            const int dir = m.pathdir(x, y);
            x += dirs::dx(dir);
            y += dirs::dy(dir);
        }
    }

    // How well a tower of `type` on (x, y) serves: path within reach, and for
    // frost, path near the start.
    double score(int type, int x, int y) const {
        // A reach of 1.4 covers the four direct neighbours at distance 1 but not the diagonal ones
        // at about 1.414.
        const double reach = type == towers::kSniper ? 3 : 1.4;
        double total = 0;
        for (size_t i = 0; i < path_.size(); ++i) {
            if (std::hypot(path_[i].first - x, path_[i].second - y) > reach) continue;
            // For frost, a tile counts for more the earlier it comes: on a path of 10 tiles the
            // first adds 10 and the last adds 1.
            total += type == towers::kFrost ? double(path_.size() - i) : 1;
        }
        return total;
    }

    bool occupied(int x, int y) const {
        for (int i = 1; i <= state_.game.towercount; ++i) {
            const Tower& t = state_.towers[i];
            // A freed slot keeps its coordinates, so its type has to be checked before its place
            // counts as taken.
            if (t.towertype != towers::kFree && t.towerx == x && t.towery == y) return true;
        }
        return false;
    }

    bool buildNext() {
        static constexpr int kPlan[] = {
            towers::kRifle,      towers::kRifle,     towers::kRifle,     towers::kMicrowave,
            towers::kMicrowave,  towers::kRifle,     towers::kFrost,     towers::kRelativity,
            towers::kRifle,      towers::kMicrowave, towers::kRifle,     towers::kRelativity,
            towers::kFrost,      towers::kRifle,     towers::kRifle,     towers::kCannon,
            towers::kRelativity, towers::kRifle,     towers::kMicrowave, towers::kRifle};
        // This player never sells, so the tower count doubles as the position in the plan.
        const int built = state_.game.towercount;
        if (built >= static_cast<int>(std::size(kPlan))) return false;
        const int type = kPlan[built];
        // Does not skip to a cheaper entry, so the towers come in the planned order.
        if (state_.game.money < kBuildPrice[type]) return false;
        int bestX = 0, bestY = 0;
        double best = 0;
        const MapState& m = state_.map;
        // Starts at 2 and stops short of the last column and row, leaving out the border.
        for (int x = 2; x < m.mapwidth; ++x) {
            for (int y = 2; y < m.mapheight; ++y) {
                if (!tiles::isLand(m.tilemap(x, y)) || occupied(x, y)) continue;
                const double c = score(type, x, y);
                // Strictly greater, so the first spot in column order wins a tie and a spot that
                // reaches no path is never picked.
                if (c > best) best = c, bestX = x, bestY = y;
            }
        }
        // A spot that reaches little path is not worth a tower.
        if (best < (type == towers::kFrost ? 1 : 2)) return false;
        // When the return above is taken, the count does not move, so the plan stays at this entry
        // and further money goes to upgrades.
        state_.game.money -= kBuildPrice[type];
        return builttower(state_, type, bestX, bestY) != 0;
    }

    // Returns a reference so that upgrade can both read and raise the level. A kind other than
    // damage or range means rate of fire.
    static int& levelOf(Tower& t, int kind) {
        return kind == stats::kDamage  ? t.damagelevel
               : kind == stats::kRange ? t.rangelevel
                                       : t.roflevel;
    }
    static double& statOf(Tower& t, int kind) {
        return kind == stats::kDamage  ? t.towerdamage
               : kind == stats::kRange ? t.towerrange
                                       : t.towerrof;
    }

    // Picks one upgrade over all towers, then buys it only if the money covers it. If not, it
    // returns false and saves up, even when a lower-ranked upgrade would be affordable.
    bool upgrade() {
        int bestSlot = 0, bestKind = 0;
        double bestPrice = 0;
        for (int i = 1; i <= state_.game.towercount; ++i) {
            Tower& t = state_.towers[i];
            if (t.towertype == towers::kFree) continue;
            for (int kind : {stats::kDamage, stats::kRateOfFire}) {
                const double price = upgradeprice(t.towertype, kind, levelOf(t, kind) + 1);
                // A price of 0 is taken to mean that there is no further level to buy.
                if (price == 0) continue;
                // Frost first; rate of fire only for frost, whose slow never wears off.
                if (kind == stats::kRateOfFire && t.towertype != towers::kFrost) continue;
                // Dividing by 10 puts frost ahead: a frost upgrade at 200 ranks as 20 and beats a
                // rifle upgrade at 25. bestPrice holds this rank, so the real price is worked out
                // again below.
                const double rank = t.towertype == towers::kFrost ? price / 10 : price;
                if (bestSlot == 0 || rank < bestPrice)
                    bestSlot = i, bestKind = kind, bestPrice = rank;
            }
        }
        if (bestSlot == 0) return false;
        Tower& t = state_.towers[bestSlot];
        const double price = upgradeprice(t.towertype, bestKind, levelOf(t, bestKind) + 1);
        if (price > state_.game.money) return false;
        state_.game.money -= price;
        levelOf(t, bestKind) += 1;
        // The level is raised first, so that returnstats sees the new one.
        statOf(t, bestKind) = returnstats(state_, bestSlot, bestKind);
        return true;
    }

    GameState& state_;
    std::vector<std::pair<int, int>> path_;
};

struct Outcome {
    bool won = false;
    int levelReached = 0;
};

// Plays one whole game by calling the tick directly, without waiting for a timer. Each turn spends
// if asked to, starts the next wave, and ticks until the wave clock is back at 0 or the game is
// finished.
Outcome play(int mapnumber, bool buildTowers) {
    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler(loop);
    loop.scheduler = &scheduler;
    testing_fakes::SilentSoundDevice device;
    common::SoundSlots slots(device, kSoundSlotCount, turvaneSlotLevels());
    common::PhraseQueue phrases(slots, slots::kPhrase, "/game/sounds");
    common::BlockingWait wait(scheduler);
    GameSounds sounds(slots, phrases);
    NoEndOfGameReport report;
    testing_fakes::FakePointer pointer;
    platform::Random random;

    GameState state;
    state.choices = {mapnumber, modes::kTraditional, difficulties::kEasy, purposes::kNewGame};
    // newgame returns an error or nothing, so false means success. ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_FALSE(newgame(state, random, pointer, TURVANE_ASSETS));
    GameTick tick(state, sounds, wait, report);
    // Made after newgame, because its constructor walks the loaded path.
    Player player(state);

    while (state.game.gamefinished == 0) {
        if (buildTowers) player.spend();
        state.game.level += 1;
        state.game.waveclock = 1;
        // The tick limit turns a wave that never ends into a test failure instead of a hang.
        for (int t = 0; t < 200000 && state.game.waveclock != 0 && state.game.gamefinished == 0;
             ++t) {
            tick.Timer2_Timer();
            // No timer here runs the phrase queue, so it is emptied by hand after each tick.
            phrases.clear();
        }
        if (state.game.waveclock != 0 && state.game.gamefinished == 0) {
            ADD_FAILURE() << "wave " << state.game.level << " never ended";
            break;
        }
    }
    // Lives left at the end decide the win; the level is that of the last wave started.
    return {state.game.lives > 0, state.game.level};
}

TEST(MapPlayability, APlannedDefenceWinsOnEasy) {
    for (int map = 1; map <= kMapCount; ++map) {
        const Outcome outcome = play(map, true);
        EXPECT_TRUE(outcome.won) << "map" << map << " lost at level " << outcome.levelReached;
        // A won game has to run its full 20 waves, not stop early.
        EXPECT_EQ(outcome.levelReached, 20) << "map" << map;
    }
}

TEST(MapPlayability, NoDefenceLoses) {
    for (int map = 1; map <= kMapCount; ++map) {
        const Outcome outcome = play(map, false);
        EXPECT_FALSE(outcome.won) << "map" << map;
        // With no towers the lives must be gone by the third wave.
        EXPECT_LE(outcome.levelReached, 3) << "map" << map;
    }
}

}  // namespace
