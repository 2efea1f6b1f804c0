// libFuzzer target for the WAV loader: any bytes load as a sound or are
// refused with SoundError; what loads is whole stereo frames.
#include <cstdlib>

#include "platform/api/sound.h"
#include "platform/core/wav_loader.h"
#include "support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testsupport::FuzzInputFile file("sound.wav");
    try {
        const platform::DecodedSound sound = platform::loadWav(file.write(data, size));
        if (sound.samples.size() % 2 != 0 || sound.fileRate < 1) std::abort();
    } catch (const platform::SoundError&) {
    }
    return 0;
}
