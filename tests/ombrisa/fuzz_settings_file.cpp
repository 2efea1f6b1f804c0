// libFuzzer target for settings.ini: any bytes give a stroke threshold in
// the range the game plays with.
#include <cstdlib>

#include "ombrisa/engine/files.h"
#include "support/fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testsupport::FuzzInputFile file("settings.ini");
    const int threshold = ombrisa::readThreshold(file.write(data, size));
    if (threshold < ombrisa::kMinThreshold || threshold > ombrisa::kMaxThreshold) std::abort();
    return 0;
}
