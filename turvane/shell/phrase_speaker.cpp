/*
 * Puts phrases on the shared queue, where the choice between replace and clearTo is only whether
 * the countdown is cut short.
 */
#include "turvane/shell/phrase_speaker.h"

#include "common/spoken_numbers.h"

namespace turvane {

void PhraseSpeaker::replace(std::string_view file, int ticks) {
    phrases_.clear();
    phrases_.say(file, ticks);
    phrases_.letHeadStart();
}

void PhraseSpeaker::clearTo(std::string_view file, int ticks) {
    phrases_.clear();
    phrases_.say(file, ticks);
}

void PhraseSpeaker::number(double n) {
    common::saynumber(phrases_, n, numberhold_);
}

}  // namespace turvane
