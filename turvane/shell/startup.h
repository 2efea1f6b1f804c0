// Start-up: the load handler's steps in their fixed order, from the start-up
// log to the version check and the hand-over to the updater.
#pragma once

#include "turvane/shell/shell.h"

namespace turvane {

// Runs once when the window is made, before it is shown. Ends the program for
// a second copy, a sound device or terrain sound it cannot have, a failure
// the start-up error trap catches, and the hand-over to the updater.
void Form_Load(Shell& shell);

}  // namespace turvane
