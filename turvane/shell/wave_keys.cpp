// The next-wave preview and the wave start (wave_start.cpp) on the shell's
// services.
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/play_services.h"
#include "turvane/shell/wave_start.h"

namespace turvane {

Flow waveKeys(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(waveBlocks(services, key.KeyCode));
}

}  // namespace turvane
