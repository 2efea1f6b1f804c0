#include "platform/sim/sim_screen_reader.h"

#include <string>

#include "platform/core/plain_text.h"

namespace platform {

void SimScreenReader::say(const std::string& engine, const std::string& text, bool /*interrupt*/) {
    if (!ready_) return;
    transcript_.event("screenreader " + engine + " " + Transcript::quote(plainSpeechText(text)));
}

void SimScreenReader::silence() {
    if (ready_) transcript_.event("screenreader silence");
}

}  // namespace platform
