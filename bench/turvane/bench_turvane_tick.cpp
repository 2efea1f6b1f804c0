// One game tick of a full wave: 500 monsters walking a 21 by 21 map and 100
// towers aiming and firing. The fastest game speed leaves 10 ms per tick; the
// tick must stay under 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/blocking_wait.h"
#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "platform/api/scheduler.h"
#include "tests/common/fakes.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/game_tick.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/engine/tower_catalogue.h"

namespace {

using namespace turvane;

// A ring path around the map that never reaches the base, so the wave keeps
// its 500 monsters walking for as long as the benchmark runs.
void layRing(GameState& s) {
    MapState& map = s.map;
    map.mapwidth = map.mapheight = 21;
    for (int x = 1; x <= 21; ++x) {
        for (int y = 1; y <= 21; ++y) {
            const bool edge = x == 1 || x == 21 || y == 1 || y == 21;
            map.tilemap(x, y) = edge ? tiles::kEdge : tiles::kLand;
        }
    }
    for (int i = 2; i <= 20; ++i) {
        map.tilemap(i, 2) = map.tilemap(i, 20) = map.tilemap(2, i) = map.tilemap(20, i) =
            tiles::kPath;
        map.pathdir(i, 2) = dirs::kEast;
        map.pathdir(20, i) = dirs::kSouth;
        map.pathdir(i, 20) = dirs::kWest;
        map.pathdir(2, i) = dirs::kNorth;
    }
    map.pathdir(20, 2) = dirs::kSouth;
    map.pathdir(20, 20) = dirs::kWest;
    map.pathdir(2, 20) = dirs::kNorth;
    map.pathdir(2, 2) = dirs::kEast;
    map.pathstartx = map.pathstarty = 2;
    map.pathendx = map.pathendy = 21;
}

// Tile number k of the ring, clockwise from (2,2).
void ringTile(int k, int& x, int& y) {
    k %= 72;
    if (k < 18)
        x = 2 + k, y = 2;
    else if (k < 36)
        x = 20, y = 2 + (k - 18);
    else if (k < 54)
        x = 20 - (k - 36), y = 20;
    else
        x = 2, y = 20 - (k - 54);
}

void fillWave(GameState& s) {
    s.game.difficulty = difficulties::kEasy;
    s.game.gamemode = modes::kTraditional;
    s.game.level = 1;
    s.game.waveclock = 6;  // past the count: all 500 are out
    s.game.lives = 20;
    s.game.monstercount = kMaxMonsters;
    for (int i = 1; i <= kMaxMonsters; ++i) {
        Monster& m = s.monsters[i];
        ringTile(i * 7, m.monsterx, m.monstery);
        m.monsterdir = s.map.pathdir(m.monsterx, m.monstery);
        m.monsterkind = monsters::kOgres;
        m.monsterprogress = (i * 13) % 100;
        m.monsterhp = m.monstermaxhp = 1e15;  // nobody dies: the wave stays full
        m.monsterspeed = m.monsterbasespeed = 20 + i % 61;
        m.monsterdistance = 1 + i * 10;
    }
    // Towers on the two rings inside the path, every type but relativity
    // (which would leave monsters that a rifle then kills).
    int placed = 0;
    for (int inset = 3; inset <= 4 && placed < kMaxTowers; ++inset) {
        for (int x = inset; x <= 22 - inset && placed < kMaxTowers; ++x) {
            for (int y = inset; y <= 22 - inset && placed < kMaxTowers; ++y) {
                const bool onRing = x == inset || x == 22 - inset || y == inset || y == 22 - inset;
                if (!onRing) continue;
                const int type = 1 + placed % 5;
                const int slot = builttower(s, type, x, y);
                Tower& t = s.towers[slot];
                t.damagelevel = t.rangelevel = t.roflevel = 3;
                t.towerdamage = returnstats(s, slot, stats::kDamage);
                t.towerrange = returnstats(s, slot, stats::kRange);
                t.towerrof = returnstats(s, slot, stats::kRateOfFire);
                ++placed;
            }
        }
    }
    s.cursor.cursorx = 10;  // on the path, so monsters are heard
    s.cursor.cursory = 2;
}

void BM_GameTickFullWave(benchmark::State& bench) {
    testing_fakes::SilentSoundDevice device;
    testing_fakes::StillEventLoop loop;
    platform::Scheduler scheduler(loop);
    common::SoundSlots slots(device, kSoundSlotCount, turvaneSlotLevels());
    common::PhraseQueue phrases(slots, slots::kPhrase, "/game/sounds");
    common::BlockingWait wait(scheduler);
    GameSounds sounds(slots, phrases);
    NoEndOfGameReport report;
    auto state = std::make_unique<GameState>();
    layRing(*state);
    fillWave(*state);
    GameTick tick(*state, sounds, wait, report);
    int shotsBefore = 0;
    for (int z = 1; z <= state->game.towercount; ++z) shotsBefore += state->towers[z].towershots;
    for (auto _ : bench) tick.Timer2_Timer();
    int shots = -shotsBefore;
    for (int z = 1; z <= state->game.towercount; ++z) shots += state->towers[z].towershots;
    bench.counters["towers"] = state->game.towercount;
    bench.counters["hits_per_tick"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameTickFullWave)->Unit(benchmark::kMicrosecond);

}  // namespace
