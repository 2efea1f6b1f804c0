// Screen readers learn that a window is active from Qt's accessibility
// bridge, which says so only when Qt makes it the active window. A keyboard
// focus that comes back from a dialog while a popup of it (a file dialog's
// completion list, say) is still open is passed over by Qt: the window then
// holds the keyboard but is never active for the screen reader, which stays
// silent in it until the player leaves and comes back.
#pragma once

namespace platform {

// Called as a dialog closes: once no popup is open and the keyboard focus is
// on a window of the program again, that window is made Qt's active window,
// unless Qt has done so itself. Needs the QApplication.
void reactivateAfterDialog();

}  // namespace platform
