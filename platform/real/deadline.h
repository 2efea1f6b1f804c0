// Waits with a deadline: what is left of one in the milliseconds poll()
// takes, and poll() itself held to it.
#pragma once

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace platform {

// Rounded up, so that a wait never ends a fraction of a millisecond early
// and then spins with 0 ms till the deadline; 0 once it has passed.
inline int msLeft(std::chrono::steady_clock::time_point until) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// poll() until `until`, taken up again with what is left when a signal cuts
// it short: how many descriptors are ready, 0 at the deadline, -1 on error
// (errno says why). Once the deadline has passed it is 0 without polling:
// poll() with 0 ms still reports a descriptor that holds data, and a peer
// that keeps sending would otherwise keep the wait going for ever.
inline int pollUntil(pollfd* watched, nfds_t count, std::chrono::steady_clock::time_point until) {
    for (;;) {
        if (std::chrono::steady_clock::now() >= until) return 0;
        const int n = ::poll(watched, count, msLeft(until));
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace platform
