// A held key under X: the server repeats it as a release and a press, and Qt
// tells such a pair from a real release only when the press is already in its
// queue as the release is handled. Often it is not yet (Xvfb shows it on most
// repeats), and the program then saw a held key let go mid-hold. Detectable
// auto-repeat has the server send the repeated presses alone and one release
// when the key is really let go: the key-downs and key-up the programs expect.
#pragma once

namespace platform {

// Asks the X server behind the application's display for detectable
// auto-repeat; returns whether it agreed. Other platforms (offscreen, Wayland)
// report repeats whole and are left alone. Needs the QGuiApplication.
bool useDetectableKeyRepeat();

}  // namespace platform
