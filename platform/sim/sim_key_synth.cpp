/*
 * Turns a chord into one transcript line of its codes, refusing an empty chord as it does an
 * inactive window.
 */
#include "platform/sim/sim_key_synth.h"

#include <string>

namespace platform {

bool SimKeySynth::sendChord(const std::initializer_list<int>& keyCodes) {
    if (!window_.isActive() || keyCodes.size() == 0) return false;
    std::string line = "keystroke";
    for (int code : keyCodes) line += " " + std::to_string(code);
    transcript_.event(line);
    return true;
}

}  // namespace platform
