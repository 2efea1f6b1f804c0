// libFuzzer target for waypoints.txt: any bytes are refused with
// WaypointsError or give ten paths of 1 to 200 points at finite places, so
// the beacon that walks them always has somewhere to be.
#include <cmath>
#include <cstdlib>

#include "ombrisa/engine/files.h"
#include "support/fuzz_input_file.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testsupport::FuzzInputFile file("waypoints.txt");
    try {
        const ombrisa::TrainingPaths paths = ombrisa::readWaypoints(file.write(data, size));
        for (int i = 1; i <= ombrisa::kSpellCount; ++i) {
            require(paths.mapcount[i] >= 1 &&
                    paths.mapcount[i] <= ombrisa::TrainingPaths::kMaxPoints);
            for (int j = 1; j <= paths.mapcount[i]; ++j)
                require(std::isfinite(paths.mapx[i][j]) && std::isfinite(paths.mapy[i][j]));
        }
    } catch (const ombrisa::WaypointsError&) {
    }
    return 0;
}
