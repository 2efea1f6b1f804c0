// The next-wave preview and the wave start (wave_start.cpp) on the shell's
// services.
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/play_services.h"
#include "turvane/shell/wave_start.h"

namespace turvane {

KeyFlow waveKeys(Shell& s, KeyPress& key) {
    return runOnServices(
        s, key, [](KeyServices& services, int& code) { return waveBlocks(services, code); });
}

}  // namespace turvane
