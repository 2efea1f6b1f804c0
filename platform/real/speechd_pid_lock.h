// Whether the user's speech-dispatcher is running or on its way: its daemon
// takes a write lock on its pid file before it listens and keeps it for as
// long as it runs, and a second one refuses to start ("already running")
// while that lock is held.
#pragma once

namespace platform {

// Whether another process holds that lock on the pid file in the user's
// runtime folder, where the daemon of the default socket keeps it. False
// when there is no such file, or something other than a regular file lies
// there (never waited on).
bool speechdPidFileLocked();

}  // namespace platform
