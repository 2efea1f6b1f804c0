// Saved games: six slot files ("slot1".."slot6") holding the whole game with
// ten weighted check values against edited files. Older, shorter layouts are
// still read. A file is read whole into a scratch copy of the game and checked
// before it replaces anything, so a damaged file never disturbs the running
// game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/blocking_wait.h"
#include "common/phrase_queue.h"
#include "platform/api/pointer.h"
#include "platform/api/scheduler.h"
#include "turvane/engine/game_state.h"

namespace turvane {

// The file name of a slot, in `folder` when one is given (else the current
// folder).
std::string slotFileName(int slot, const std::string& folder = "");

// The ten check values of the game as it would be saved (index 0 unused).
SaveChecks computeChecks(const GameState& state);

// The slot file's text for the game; its check values go to `checks`.
std::string slotText(const GameState& state, SaveChecks& checks);

// Writes slot `temp` (1..6) through a temporary file, so a failed save keeps
// the previous slot file. Only savechecks changes. Returns why it failed.
std::optional<std::string> savegame(GameState& state, int temp, const std::string& folder = "");

// Which records a slot file holds: it may end after record 10, 12, 13, 14 or 16.
enum class SlotLayout { kNoChecks, kChecks, kMapNumber, kGameMode, kCurrent };

// A slot file's text read into a copy of `current`.
struct SlotRead {
    enum class Status { kRead, kDamaged, kChecksDiffer };
    Status status = Status::kDamaged;
    std::string error;  // why it is damaged
    SlotLayout layout = SlotLayout::kNoChecks;
    GameState state;      // `current` with the file's values in place
    SaveChecks checks{};  // computed from the values read
};
SlotRead readSlotText(std::string_view text, const GameState& current);

// What loadgame needs of the program around the engine.
struct LoadServices {
    common::PhraseQueue& phrases;
    common::BlockingWait& wait;
    platform::Scheduler& scheduler;  // ends the program for an edited file
    platform::Pointer& pointer;
    platform::Timer* gameTick = nullptr;  // switched off while the file is read
};

struct LoadResult {
    enum class Status { kLoaded, kMissing, kDamaged };
    Status status = Status::kMissing;
    std::string error;  // why a damaged file was refused
    int ok() const { return status == Status::kLoaded ? 1 : 0; }
};

// Loads slot `temp` (1..6). A missing file queues "lifelost.wav" and changes
// nothing; a damaged one changes nothing and is returned for the caller to
// report; a file whose check values differ by more than 1 speaks "cheat.wav",
// waits 4.5 s and ends the program. A game without an identity speaks
// "noteligible.wav" and waits 3.5 s. A game that had already ended is loaded
// over (finished and frozen); any other goes on.
LoadResult loadgame(GameState& state, int temp, LoadServices& services,
                    const std::string& folder = "");

}  // namespace turvane
