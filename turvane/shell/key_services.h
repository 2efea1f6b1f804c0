// What the key handler's menu and play blocks work on: the game, its sounds
// and phrase queue, the blocking wait, the platform services, the game tick
// and the top-10 list. The window owns all of it and hands it over by
// reference; a block keeps nothing of its own between key presses.
#pragma once

#include <functional>
#include <string>

#include "common/blocking_wait.h"
#include "common/phrase_queue.h"
#include "platform/api/platform.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/shell/key_flow.h"
#include "turvane/shell/phrase_speaker.h"
#include "turvane/shell/top_ten_list.h"

namespace turvane {

struct KeyServices {
    GameState& state;
    GameSounds& sounds;  // the sound slots and the phrase queue
    common::BlockingWait& wait;
    platform::Platform& platform;
    platform::Timer* gameTick = nullptr;  // Timer2: off while a slot file is read
    TopTenList& topTen;                   // the list in memory
    TopTenFetch& topTenFetch;             // grabhighscorelist
    std::string folder;                   // where maps and slots lie; "" the current folder
    std::function<void()> redraw;         // the map view, after a new or loaded game

    common::PhraseQueue& phrases() { return sounds.phrases(); }
    PhraseSpeaker speaker() { return {sounds.phrases(), state.scratch.numberhold}; }
};

}  // namespace turvane
