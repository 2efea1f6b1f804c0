/*
 * Replaces or drains the queue of phrase paths.
 */
#include "ombrisa/engine/phrases.h"

#include <utility>

namespace ombrisa {

void sayphrase(PhraseQueue& queue, std::string path) {
    queue.List1.clear();
    queue.List1.push_back(std::move(path));
    queue.saydelay = 0;
}

std::optional<std::string> nextphrase(PhraseQueue& queue) {
    // Counting down before the test lets a delay of 1 end on this same call.
    if (queue.saydelay > 0) queue.saydelay -= 1;
    if (queue.List1.empty() || queue.saydelay != 0) return std::nullopt;
    std::string first = std::move(queue.List1.front());
    queue.List1.pop_front();
    return first;
}

}  // namespace ombrisa
