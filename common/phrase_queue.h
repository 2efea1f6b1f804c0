// The phrase queue: recorded phrases played one at a time on the phrase slot,
// each holding the queue for its own number of player ticks. Producers append;
// to be heard at once they interrupt (empty, stop, reset the countdown). The
// player's timer calls tick() every 100 ms.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "common/sound_slots.h"

namespace common {

struct Phrase {
    std::string path;
    int ticks = 0;
};

class PhraseQueue {
  public:
    // Told once per file of a phrase that could not be loaded; the phrase is
    // skipped and the next one starts in its place.
    using LoadFailure = std::function<void(const std::string& path, const std::string& error)>;

    // `soundsDir` is the folder the phrase files lie in (program folder/sounds).
    PhraseQueue(SoundSlots& slots, int phraseslot, std::string soundsDir);

    // Full path of a file of the sounds folder ("mainmenu.wav").
    std::string soundPath(std::string_view file) const;

    // The four conventions.
    void append(std::string path, int ticks);
    void say(std::string_view file, int ticks) { append(soundPath(file), ticks); }
    void clear() { queue_.clear(); }
    void interrupt();
    void letHeadStart() { saydelay_ = 0; }

    // The player's step on every tick: count the delay down, and when it is
    // out, start the head phrase and hold the queue for the head's ticks.
    void tick();

    int saydelay() const { return saydelay_; }
    void setSaydelay(int ticks) { saydelay_ = ticks; }
    bool empty() const { return queue_.empty(); }
    size_t size() const { return queue_.size(); }
    const Phrase& operator[](size_t index) const { return queue_[index]; }
    int phraseslot() const { return phraseslot_; }

    void setLoadFailureHandler(LoadFailure handler) { onLoadFailure_ = std::move(handler); }

  private:
    bool startHead();

    SoundSlots& slots_;
    int phraseslot_;
    std::string soundsDir_;
    std::deque<Phrase> queue_;
    int saydelay_ = 0;
    LoadFailure onLoadFailure_;
    std::set<std::string> reportedFailures_;
};

}  // namespace common
