#include "turvane/engine/game_over.h"

#include "turvane/engine/wave_table.h"

namespace turvane {

bool gameHasEnded(const GameState& state) {
    const RunningGame& game = state.game;
    if (game.gamefinished == 1 || game.lives <= 0) return true;
    if (game.gamemode == modes::kApocalypse || game.level != kLastLevel) return false;
    // A running last wave has released its first monster by the time its
    // clock could pass the count; only its wave end sets the count back to 0.
    return game.monstercount == 0 && game.waveclock > whatsnext(game.level, game).count;
}

}  // namespace turvane
