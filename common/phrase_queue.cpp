#include "common/phrase_queue.h"

#include <utility>

namespace common {

PhraseQueue::PhraseQueue(SoundSlots& slots, int phraseslot, std::string soundsDir)
    : slots_(slots), phraseslot_(phraseslot), soundsDir_(std::move(soundsDir)) {}

std::string PhraseQueue::soundPath(std::string_view file) const {
    std::string path = soundsDir_;
    path += '/';
    path += file;
    return path;
}

void PhraseQueue::append(std::string path, int ticks) {
    queue_.push_back(Phrase{std::move(path), ticks});
}

void PhraseQueue::interrupt() {
    clear();
    slots_.stop(phraseslot_);
    saydelay_ = 0;
}

void PhraseQueue::tick() {
    if (saydelay_ > 0) --saydelay_;
    if (saydelay_ != 0) return;
    // A phrase whose file is missing is skipped so the ones behind it are
    // still heard, without a gap.
    while (!queue_.empty() && !startHead()) {
    }
}

bool PhraseQueue::startHead() {
    Phrase head = std::move(queue_.front());
    queue_.pop_front();
    try {
        slots_.setsound(phraseslot_, head.path);
    } catch (const platform::SoundError& error) {
        if (onLoadFailure_ && reportedFailures_.insert(head.path).second) {
            onLoadFailure_(head.path, error.what());
        }
        return false;
    }
    slots_.play(phraseslot_, false);
    saydelay_ = head.ticks > 0 ? head.ticks : 0;  // a negative count would stall the queue
    return true;
}

}  // namespace common
