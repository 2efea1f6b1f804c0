// libFuzzer target for the MP3 decoder: any bytes open as MP3 audio or are
// refused with SoundError; what opens decodes to its end, and seeks and
// decodes again. (A stream whose frames change format mid-way decodes to
// more than its scanned length, and a seek may land past it: the preview
// holds its position to the length, so only safety is checked here.)
#include <array>

#include "platform/api/sound.h"
#include "platform/core/mixer.h"
#include "platform/core/mp3_decoder.h"
#include "support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testsupport::FuzzInputFile file("preview.mp3");
    try {
        platform::Mp3Decoder decoder(file.write(data, size), platform::kBufferRate);
        std::array<float, 2 * 1024> block;
        const std::size_t frames = block.size() / 2;
        while (decoder.read(block.data(), frames) == frames) {
        }
        decoder.seek(decoder.lengthFrames() / 2);
        decoder.read(block.data(), frames);
        decoder.seek(decoder.lengthFrames() + 1000);
        decoder.read(block.data(), frames);
    } catch (const platform::SoundError&) {
    }
    return 0;
}
