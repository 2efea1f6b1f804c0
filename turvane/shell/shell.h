// Turvane's program shell: the services it runs on, the one game state, the
// sound slots with the phrase queue, the blocking wait, the timers and the
// start-up log. The window owns one Shell for the program's whole life; the
// handlers and the key blocks all work on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/blocking_wait.h"
#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "platform/api/platform.h"
#include "turvane/engine/end_of_game_report.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/game_tick.h"
#include "turvane/shell/online_settings.h"
#include "turvane/shell/startup_log.h"
#include "turvane/shell/top_ten_online.h"

namespace turvane {

// The name the single-instance test knows Turvane by.
inline constexpr const char* kProgramName = "turvane";
inline constexpr const char* kCaption = "Brelin's Corlanth";
inline constexpr int kPhraseTickMs = 100;

// The menu as a mouse click found it and as the click left it: a click
// returns to the build menu, and the double click that it begins is meant
// for the menu that was open before.
struct ClickedMenu {
    MenuPosition before, after;
    int selectedBefore = 0, selectedAfter = 0;
};

struct Shell {
    explicit Shell(platform::Platform& platform);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    platform::Platform& platform;
    const std::string folder;  // the program folder

    GameState state;
    common::SoundSlots soundslots;
    common::PhraseQueue phrases;
    common::BlockingWait wait;  // the `holder` timer
    GameSounds sounds;
    // The online top-10 list in memory, its fetch, and the report the game
    // tick calls at victory and defeat.
    TopTenList topTenList;
    TopTenOnline topTen;
    GameTick gameTick;
    StartupLog log;
    OnlineSettings settings;
    double version = 0;
    int mousesetup = 0;
    std::optional<ClickedMenu> lastClick;

    // Redraws the map view; the window sets it.
    std::function<void()> drawscreen = [] {};

    platform::Timer Timer1;  // the phrase player, every 100 ms
    platform::Timer Timer2;  // the game tick

    // Speaking, by the queue's conventions.
    void say(std::string_view file, int ticks) { phrases.say(file, ticks); }
    // Empties the queue, queues the phrase and lets it start at the next tick;
    // the phrase now sounding plays on until then.
    void replaceQueue(std::string_view file, int ticks);
    void saynumber(double n);

    [[noreturn]] void endProgram() { platform.scheduler.endProgram(); }

  private:
    void Timer1_Timer();
};

}  // namespace turvane
