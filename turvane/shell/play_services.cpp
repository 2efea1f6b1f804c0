/*
 * Bundles the shell's parts for the key blocks; the values are positional, so their order matters.
 */
#include "turvane/shell/play_services.h"

namespace turvane {

KeyServices keyServices(Shell& shell) {
    return KeyServices{shell.state,      shell.sounds, shell.wait, shell.platform,  &shell.Timer2,
                       shell.topTenList, shell.topTen, "",         shell.drawscreen};
}

}  // namespace turvane
