// Ombrisa's phrase queue: the paths of recorded phrases waiting to be spoken
// on channel 0, first in, first out. Producers replace the queue with one
// phrase, which the next 50 ms tick starts.
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace ombrisa {

struct PhraseQueue {
    std::deque<std::string> List1;
    int saydelay = 0;  // ticks before the next phrase may start; nothing raises it
};

// Speaks a phrase at the next tick, dropping whatever waited.
void sayphrase(PhraseQueue& queue, std::string path);

// The tick's step: counts the delay down and hands out the phrase that starts
// now, removed from the queue; at most one a tick.
std::optional<std::string> nextphrase(PhraseQueue& queue);

}  // namespace ombrisa
