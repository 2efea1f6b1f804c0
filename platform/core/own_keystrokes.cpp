/*
 * Queues typed events until a matching one arrives or, checked at each claim, their wait runs out.
 */
#include "platform/core/own_keystrokes.h"

#include <algorithm>

namespace platform {

void OwnKeystrokes::expect(unsigned int nativeKey, bool press, Clock::time_point sentAt) {
    pending_.push_back(Typed{nativeKey, press, sentAt});
}

bool OwnKeystrokes::claim(unsigned int nativeKey, bool press, bool autoRepeat,
                          Clock::time_point now) {
    forgetOlderThan(now - kWaitLimit);
    // The server never repeats a key that was typed and released at once.
    if (autoRepeat) return false;
    // The search goes past entries still waiting, so events may come back out of order.
    const auto match = std::find_if(pending_.begin(), pending_.end(), [&](const Typed& typed) {
        return typed.nativeKey == nativeKey && typed.press == press;
    });
    if (match == pending_.end()) return false;
    pending_.erase(match);
    return true;
}

// Stops at the first entry young enough, so sentAt must not go backwards between expect calls; an
// entry exactly 2000 ms old stays.
void OwnKeystrokes::forgetOlderThan(Clock::time_point limit) {
    while (!pending_.empty() && pending_.front().sentAt < limit) pending_.pop_front();
}

}  // namespace platform
