// Waits with a deadline: what is left of one in the milliseconds poll()
// takes, and poll() itself held to it.
#pragma once

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace platform {

// 0 once the deadline has passed.
inline int msLeft(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// poll() until `until`, taken up again with what is left when a signal cuts
// it short: how many descriptors are ready, 0 at the deadline, -1 on error.
inline int pollUntil(pollfd* watched, nfds_t count, std::chrono::steady_clock::time_point until) {
    for (;;) {
        const int n = ::poll(watched, count, msLeft(until));
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace platform
