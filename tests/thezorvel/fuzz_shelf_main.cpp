/*
 * Passes each libFuzzer input to the shelf reader's checks unchanged.
 */
#include "fuzz_shelf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return zorvel_fuzz::fuzzShelfReader(data, size);
}
