/*
 * Answers G and B by reading the running game and queueing phrases. detailReports sends G to
 * leadReport and B to towerOrMonsterReport, whose result decides whether the press ends. Each
 * report empties the queue, queues an opening phrase and gives it a head start, so that it cuts in
 * at once and the numbers or coordinates follow behind it.
 */
#include "turvane/shell/detail_reports.h"

#include <algorithm>

#include "turvane/shell/explore_speech.h"

namespace turvane {
namespace {

void towerReport(KeyServices& services, const Tower& tower) {
    PhraseSpeaker say = services.speaker();
    say.clear();
    say.queue("towerhasfired.wav", 14);
    say.letHeadStart();
    say.number(tower.towershots);
    say.queue("andhaskilled.wav", 14);
    say.number(tower.towerkills);
    say.queue("enemies.wav", 12);
}

// Two monsters here with 40 and 15 health, the second slowed from 60 to 30, are heard as 40, 15,
// "crippledto.wav", 30, "tilesperminute.wav".
void monstersOnCursor(KeyServices& services) {
    const GameState& state = services.state;
    PhraseSpeaker say = services.speaker();
    say.clear();
    say.queue("monsterhealth.wav", 22);
    say.letHeadStart();
    bool any = false;
    const int count = std::min(state.game.monstercount, kMaxMonsters);
    for (int slot = 1; slot <= count; ++slot) {
        const Monster& m = state.monsters[slot];
        if (!m.alive() || m.monsterx != state.cursor.cursorx ||
            m.monstery != state.cursor.cursory) {
            continue;
        }
        any = true;
        say.number(m.monsterhp);
        if (m.monsterspeed < m.monsterbasespeed) {
            say.queue("crippledto.wav", 10);
            say.number(m.monsterspeed);
            say.queue("tilesperminute.wav", 18);
        }
    }
    // Without this an empty path tile would leave the opening phrase with no number after it.
    if (!any) say.number(0);
}

}  // namespace

// Before the first wave of a game the lead position is left over from an
// earlier game (or unset after start-up): the monsters' way in is told then.
void leadReport(KeyServices& services) {
    const GameState& state = services.state;
    const MapState& map = state.map;
    const RunningGame& game = state.game;
    common::PhraseQueue& phrases = services.phrases();
    hush(services);
    if (game.level == 0) {
        phrases.say("monstersenterat.wav", 16);
        phrases.letHeadStart();
        saycoords(services, map.pathstartx, map.pathstarty);
        return;
    }
    // A lead on the outermost row or column, such as leadx 20 on a map 20 wide, is told as having
    // reached the base, without coordinates.
    const bool atTheEdge = game.leadx == 1 || game.leadx == map.mapwidth || game.leady == 1 ||
                           game.leady == map.mapheight;
    if (atTheEdge) {
        phrases.say("madeit2base.wav", 20);
        phrases.letHeadStart();
        return;
    }
    phrases.say("monstermadeit2.wav", 20);
    phrases.letHeadStart();
    saycoords(services, game.leadx, game.leady);
}

// A selected tower comes before the tile under the cursor. The range check keeps the slot inside
// the towers array; 0 means none is selected.
bool towerOrMonsterReport(KeyServices& services) {
    const GameState& state = services.state;
    const int s = state.cursor.selectedtower;
    if (s > 0 && s <= kMaxTowers) {
        towerReport(services, state.towers[s]);
        return true;
    }
    // A cursor outside the grid reads as edge, which is no path, so nothing is reported.
    const int code =
        state.map.tilemap.valueOr(state.cursor.cursorx, state.cursor.cursory, tiles::kEdge);
    if (code != tiles::kPath) return false;
    monstersOnCursor(services);
    return true;
}

KeyFlow detailReports(KeyServices& services, int KeyCode) {
    if (KeyCode == keys::kG) {
        leadReport(services);
        return KeyFlow::EndPress;
    }
    // The report speaks while the condition is tested; when it has nothing to say, B goes on to
    // the later blocks.
    if (KeyCode == keys::kB && towerOrMonsterReport(services)) return KeyFlow::EndPress;
    return KeyFlow::Continue;
}

}  // namespace turvane
