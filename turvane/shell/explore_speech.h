// The ways the map-exploring keys and the mouse speak beyond the queue's
// usual conventions: hushing (the queue emptied and the phrase slot stopped,
// the countdown left as it is), the static bump at the map's border, and a
// tile named by its column letter and row.
#pragma once

#include <array>
#include <string_view>

#include "common/spoken_numbers.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/shell/key_services.h"

namespace turvane {

// Empties the queue and stops the phrase now sounding, without resetting the
// countdown.
inline void hush(KeyServices& services) {
    services.phrases().clear();
    services.sounds.slots().stop(slots::kPhrase);
}

// The border's static noise: it replaces whatever was queued and starts at
// the next tick, cutting off the phrase that was playing.
inline void bumpStatic(KeyServices& services) {
    common::PhraseQueue& phrases = services.phrases();
    phrases.clear();
    phrases.say("static.wav", 18);
    phrases.letHeadStart();
}

// The name phrase of a tower type 1..6; empty for any other value.
inline std::string_view towerName(int towertype) {
    static constexpr std::array<std::string_view, towers::kTypes + 1> kNames = {
        "",
        "rifletower.wav",
        "cannontower.wav",
        "snipertower.wav",
        "microwavetower.wav",
        "frosttower.wav",
        "relativitytower.wav"};
    if (towertype < towers::kRifle || towertype > towers::kRelativity) return {};
    return kNames[towertype];
}

inline void saycoords(KeyServices& services, int tempa, int tempb) {
    common::saycoords(services.phrases(), tempa, tempb, services.state.map.mapheight);
}

}  // namespace turvane
