// The services of the menu and play blocks, taken from the shell.
#pragma once

#include "turvane/shell/key_blocks.h"
#include "turvane/shell/key_services.h"

namespace turvane {

// Maps and slot files are read from the current folder, which is the program
// folder when the program is started from it.
KeyServices keyServices(Shell& shell);

// Runs a block written on the key services as a block of the shell's key
// dispatch: `block(services, keyCode)` returns a KeyFlow.
template <typename Block>
KeyFlow runOnServices(Shell& shell, KeyPress& key, Block block) {
    KeyServices services = keyServices(shell);
    return block(services, key.KeyCode);
}

}  // namespace turvane
