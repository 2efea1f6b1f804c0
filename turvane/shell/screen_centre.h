// The screen centre, where the real pointer is parked so that every movement
// away from it can be read as relative motion.
#pragma once

#include "turvane/shell/shell.h"

namespace turvane {

// The body of Form_Activate and Form_Resize: measures the screen and parks
// the pointer at its centre.
void measureScreenAndParkPointer(Shell& shell);

}  // namespace turvane
