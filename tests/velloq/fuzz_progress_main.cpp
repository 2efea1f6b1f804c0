// libFuzzer target for progress.ini: any bytes give the defaults or a
// speech mode and rate the program can use.
#include <cstdlib>

#include "platform/api/voice.h"
#include "support/fuzz_input_file.h"
#include "velloq/program/speech_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testsupport::FuzzInputFile file("progress.ini");
    const velloq::SettingsRead read = velloq::readSpeechSettings(file.write(data, size));
    const velloq::SpeechSettings& s = read.settings;
    if (s.speechmode < 0 || s.speechmode > 2 || s.rate < platform::Voice::kMinRate ||
        s.rate > platform::Voice::kMaxRate)
        std::abort();
    return 0;
}
