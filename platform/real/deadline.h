// What is left of a wait with a deadline, in the milliseconds poll() takes.
#pragma once

#include <chrono>

namespace platform {

// 0 once the deadline has passed.
inline int msLeft(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace platform
