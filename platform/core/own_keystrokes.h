// The keys a program typed itself, told apart from the player's by their
// content (native key, press or release) and time: each event the program
// typed is expected once, for a while, and claimed by the first matching
// event that arrives. A screen reader's accessibility layer may hold a key
// and hand it back much later, so "after the last release arrived" is no
// sign that all of them did.
#pragma once

#include <chrono>
#include <deque>

namespace platform {

class OwnKeystrokes {
  public:
    using Clock = std::chrono::steady_clock;
    // How long a typed key is waited for; one that never comes back (a screen
    // reader kept it) then stops matching the player's keys.
    static constexpr std::chrono::milliseconds kWaitLimit{2000};

    // Records one typed event, sent at `sentAt`.
    void expect(unsigned int nativeKey, bool press, Clock::time_point sentAt);
    // True when the arriving event is one the program typed; it is then
    // forgotten, so the same key typed by the player afterwards passes.
    bool claim(unsigned int nativeKey, bool press, bool autoRepeat, Clock::time_point now);
    bool awaiting() const { return !pending_.empty(); }

  private:
    struct Typed {
        unsigned int nativeKey;
        bool press;
        Clock::time_point sentAt;
    };
    void forgetOlderThan(Clock::time_point limit);

    std::deque<Typed> pending_;  // in the order typed
};

}  // namespace platform
