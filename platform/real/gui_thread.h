// Handing work from a worker thread to the GUI thread. Posted work runs later
// on the GUI thread while its event loop dispatches events (the outer loop, a
// wait, doEvents), in the order posted, as a window event would.
#pragma once

#include <functional>

namespace platform {

using PostToGuiThread = std::function<void(std::function<void()>)>;

// Posts through the Qt application's event queue, waking an event loop that
// sleeps. Callable from any thread while the application object exists;
// whoever posts must be gone before the application object is.
PostToGuiThread qtGuiThreadPoster();

}  // namespace platform
