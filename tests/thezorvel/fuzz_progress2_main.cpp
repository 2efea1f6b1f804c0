// libFuzzer target for progress2.ini: any bytes give a speech engine and a
// rate that speak, damage or not.
#include <cstdlib>
#include <string_view>

#include "thezorvel/engine/speech_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const thezorvel::SettingsRead read = thezorvel::readSpeechSettingsText(
        std::string_view(reinterpret_cast<const char*>(data), size));
    const thezorvel::SpeechSettings& s = read.settings;
    if (s.speechmode < thezorvel::kModeSapi || s.speechmode > thezorvel::kModeJaws ||
        s.sapirate < thezorvel::kMinRate || s.sapirate > thezorvel::kMaxRate)
        std::abort();
    return 0;
}
