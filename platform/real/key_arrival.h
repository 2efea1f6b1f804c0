// Waiting for synthesised keys to come back to the application.
#pragma once

namespace platform {

// X delivers synthesised keys to the toolkit some time after the server took
// them; a caller's keysending guard must still be up when they arrive, or the
// program acts on its own keystroke. Dispatches events until a key-up with
// this native key code reaches the application, or a short time-out passes.
void waitUntilReleaseArrives(unsigned int nativeKey);

}  // namespace platform
