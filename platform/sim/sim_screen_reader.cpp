/*
 * Keeps one reader state that decides whether speech and silence requests are recorded or dropped.
 * lookAgainNow moves Unavailable to Trying without calling the handler, and a later become settles
 * the outcome.
 */
#include "platform/sim/sim_screen_reader.h"

#include <string>

#include "platform/core/plain_text.h"

namespace platform {

void SimScreenReader::become(ReaderState state, const std::string& reason,
                             const std::vector<std::string>& unsaid) {
    const bool changed = state_ != state;
    state_ = state;
    reason_ = state == ReaderState::Unavailable ? reason : "";
    // State and reason are stored first, so a handler that queries the reader sees the new values.
    // Repeating the same state can update the reason but calls nobody.
    if (changed && state != ReaderState::Trying && handler_) handler_(state, reason, unsaid);
}

void SimScreenReader::lookAgainNow() {
    if (state_ != ReaderState::Unavailable) return;
    state_ = ReaderState::Trying;
    transcript_.event("screenreader look again");
}

// Texts said while the reader is still being reached are handed over; the
// transcript shows them as said then.
void SimScreenReader::say(const std::string& engine, const std::string& text, bool interrupt) {
    if (state_ == ReaderState::Unavailable) return;
    // said_ keeps the text as given; only the transcript line is converted.
    said_.push_back(Said{text, interrupt});
    transcript_.event("screenreader " + engine + " " + Transcript::quote(plainSpeechText(text)));
}

void SimScreenReader::silence() {
    if (state_ != ReaderState::Unavailable) transcript_.event("screenreader silence");
}

}  // namespace platform
