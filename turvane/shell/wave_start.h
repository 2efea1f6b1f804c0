// Between waves: Space speaks what the next wave brings (its level, how many
// monsters of which kind, their hit points and speed) and Enter then starts
// it. Waves never start by themselves.
#pragma once

#include "turvane/shell/key_services.h"

namespace turvane {

// Space while no wave runs: the preview; the next Enter starts the wave.
KeyFlow wavePreviewBlock(KeyServices& services, int KeyCode);
// Enter after the preview (menustate 2): clears the towers' shot and kill
// counts, sounds the gong and hands the wave to the game tick.
KeyFlow waveStartBlock(KeyServices& services, int KeyCode);

// Both, in the key handler's order.
KeyFlow waveBlocks(KeyServices& services, int KeyCode);

}  // namespace turvane
