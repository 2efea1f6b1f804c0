// Whether a focus listener the registry lists counts as a screen reader at
// work yet. A reader just started is not speaking: one that appears while the
// program runs counts only once it has been listed for a grace time. One
// listed in the first answer was there before the program, and counts at
// once; one that goes counts as gone at once.
#pragma once

#include <atomic>
#include <chrono>

namespace platform {

class ReaderGrace {
  public:
    using Clock = std::chrono::steady_clock;
    explicit ReaderGrace(std::chrono::milliseconds grace) : grace_(grace) {}

    // What the registry (or a reader's end) told: whether any is listed,
    // and whether this is the first answer. From one thread.
    void heard(bool listed, bool first) {
        if (!listed) {
            since_.store(kNone);
        } else if (first) {
            since_.store(kBefore);
        } else if (since_.load() == kNone) {
            since_.store(Clock::now().time_since_epoch().count());
        }
    }
    // From any thread.
    bool counts() const {
        const Clock::rep since = since_.load();
        if (since == kNone || since == kBefore) return since == kBefore;
        return Clock::now() - Clock::time_point(Clock::duration(since)) >= grace_;
    }

  private:
    static constexpr Clock::rep kNone = Clock::duration::max().count();
    static constexpr Clock::rep kBefore = Clock::duration::min().count();  // there before us
    const std::chrono::milliseconds grace_;
    std::atomic<Clock::rep> since_{kNone};  // listed since, in the clock's ticks
};

}  // namespace platform
