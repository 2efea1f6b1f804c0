/*
 * Speaks the preview of the coming wave on Space and starts that wave on Enter, two steps joined
 * by menustate. The preview works out the next level without storing it and sets kWaveWaiting; the
 * start requires that value, stores the level and sets waveclock to 1. Both get the level from
 * countedUp with the same limit, so they agree on it.
 */
#include "turvane/shell/wave_start.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "turvane/engine/sound_roles.h"
#include "turvane/engine/wave_table.h"

namespace turvane {
namespace {

struct KindWord {
    std::string_view file;
    int ticks;
};
// Indexed directly by the kind's number: the blank row 0 lets kinds start at 1, and the rows must
// keep the order of the kinds.
constexpr std::array<KindWord, monsters::kKinds + 1> kKindWords = {{
    {"", 0},
    {"ogres.wav", 8},
    {"boars.wav", 8},
    {"beasts.wav", 12},
    {"bugs.wav", 12},
    {"centaurs.wav", 12},
    {"dragons.wav", 12},
    {"golems.wav", 12},
    {"imps.wav", 12},
    {"undead.wav", 12},
}};

}  // namespace

KeyFlow wavePreviewBlock(KeyServices& services, int KeyCode) {
    GameState& state = services.state;
    // While waveclock stays 0, another Space repeats the preview for the same level, since the
    // preview does not advance it.
    if (KeyCode != keys::kSpace || state.game.waveclock != 0) return KeyFlow::Continue;
    PhraseSpeaker say = services.speaker();
    say.clear();
    say.queue("nextlevelis.wav", 18);
    say.letHeadStart();
    const int next = countedUp(state.game.level, kMostLevel);
    say.number(next);
    say.queue("nextlvlwillconsistof.wav", 20);
    const Wave wave = whatsnext(next, state.game);
    say.number(wave.count);
    const int kind = static_cast<int>(wave.kind);
    if (kind >= 1 && kind <= monsters::kKinds)
        say.queue(kKindWords[kind].file, kKindWords[kind].ticks);
    say.queue("whichwillhave.wav", 12);
    say.number(wave.hp);
    say.queue("hitpointsandwilltravel.wav", 22);
    say.number(wave.speed);
    say.queue("tilesperminute.wav", 20);
    say.queue("pressentertobegin.wav", 10);
    state.menu.menustate = menus::kWaveWaiting;
    return KeyFlow::EndPress;
}

KeyFlow waveStartBlock(KeyServices& services, int KeyCode) {
    GameState& state = services.state;
    if (KeyCode != keys::kEnter || state.menu.menustate != menus::kWaveWaiting)
        return KeyFlow::Continue;
    // Towers are numbered from 1; the minimum keeps the loop from passing slot kMaxTowers.
    const int towercount = std::min(state.game.towercount, kMaxTowers);
    for (int slot = 1; slot <= towercount; ++slot) {
        state.towers[slot].towerkills = 0;
        state.towers[slot].towershots = 0;
    }
    PhraseSpeaker say = services.speaker();
    say.clear();
    say.letHeadStart();
    services.sounds.playEvent(slots::kEvent, "dong.wav");
    services.sounds.slots().stop(slots::kPhrase);
    state.menu.menustate = menus::kBuild;
    state.game.level = countedUp(state.game.level, kMostLevel);
    // A waveclock other than 0 makes the preview pass Space over while the wave runs.
    state.game.waveclock = 1;
    return KeyFlow::EndPress;
}

KeyFlow waveBlocks(KeyServices& services, int KeyCode) {
    if (wavePreviewBlock(services, KeyCode) == KeyFlow::EndPress) return KeyFlow::EndPress;
    return waveStartBlock(services, KeyCode);
}

}  // namespace turvane
