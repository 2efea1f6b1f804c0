// Waiting for a speech-dispatcher daemon being started to listen at its
// socket. The daemon's launcher takes the pid file's lock, listens, then
// hands the daemon to a child of its own and ends: the lock is let go (and
// the pid file removed) until the child takes it again, while the socket
// listens throughout. A refused start ("already running": someone else's
// daemon is on its way) is waited past while the lock is held; once it is
// free, the socket is looked at once more before the refusal is final, as
// the daemon may have come up and changed hands since the last look.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/real/ssip_connection.h"

namespace platform {

// How the wait looks for the daemon: the reader's are the real socket and
// pid file.
template <typename Connection>
struct DaemonLooks {
    // The connection; throws SsipNoDaemon while nothing listens.
    std::function<Connection()> reach;
    // Whether a process holds the lock on the daemon's pid file.
    std::function<bool()> lockHeld;
    // Waits until the time given at most; false when the wait is to end
    // (the program is stopping).
    std::function<bool(std::chrono::steady_clock::time_point)> pause;
};

// Looks every `every` until the daemon answers, and returns its connection.
// Throws the last look's SsipNoDaemon once the daemon is missing: `until`
// has passed, or the start was `refused` and neither the lock nor the socket
// shows a daemon; SsipError when the pause says to stop.
template <typename Connection>
Connection awaitListening(const DaemonLooks<Connection>& looks, bool refused,
                          std::chrono::steady_clock::time_point until,
                          std::chrono::milliseconds every) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        try {
            return looks.reach();
        } catch (const SsipNoDaemon&) {
            if (Clock::now() >= until) throw;
            if (refused && !looks.lockHeld()) return looks.reach();
        }
        if (!looks.pause(std::min(until, Clock::now() + every)))
            throw SsipError("stopped while the daemon was starting");
    }
}

}  // namespace platform
