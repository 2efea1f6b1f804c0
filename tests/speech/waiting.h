// Waiting in the speech tests for what another thread or process brings:
// what arrives is checked, never how fast, and a wait never outlasts its bound.
#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// Whether `condition` holds within `ms`.
template <typename Condition>
bool within(int ms, Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline long long msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

}  // namespace testsupport
