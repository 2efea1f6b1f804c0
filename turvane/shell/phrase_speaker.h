// The ways the key handler's blocks queue what they say: replacing the queue
// (the first new phrase starts at the next tick), emptying it without
// resetting the countdown (the new phrases wait for the one playing),
// appending, and numbers spoken word by word.
#pragma once

#include <string_view>

#include "common/phrase_queue.h"

namespace turvane {

class PhraseSpeaker {
  public:
    // `numberhold` is the program's shared scratch value that saynumber leaves
    // large numbers in.
    PhraseSpeaker(common::PhraseQueue& phrases, double& numberhold)
        : phrases_(phrases), numberhold_(numberhold) {}

    // Empties the queue, queues `file` and lets it start at the next tick.
    void replace(std::string_view file, int ticks);
    // Empties the queue and queues `file` behind the phrase still playing.
    void clearTo(std::string_view file, int ticks);
    void queue(std::string_view file, int ticks) { phrases_.say(file, ticks); }
    void number(double n);

    void clear() { phrases_.clear(); }
    void letHeadStart() { phrases_.letHeadStart(); }
    // Empties the queue, stops the phrase slot and resets the countdown.
    void interrupt() { phrases_.interrupt(); }

  private:
    common::PhraseQueue& phrases_;
    double& numberhold_;
};

}  // namespace turvane
