// libFuzzer target for progress.ini: any bytes give best levels the menus
// can offer.
#include <cstdlib>

#include "ombrisa/engine/files.h"
#include "support/fuzz_input_file.h"

namespace {

bool isLevel(int level) {
    return level >= ombrisa::kFirstBestLevel && level <= ombrisa::kLastBestLevel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testsupport::FuzzInputFile file("progress.ini");
    const ombrisa::BestLevels best = ombrisa::readProgress(file.write(data, size));
    if (!isLevel(best.besteasy) || !isLevel(best.bestmedium) || !isLevel(best.besthard))
        std::abort();
    return 0;
}
