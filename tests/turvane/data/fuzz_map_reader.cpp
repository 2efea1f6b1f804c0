/*
 * Lets libFuzzer drive fuzzMapReader, whose aborts it reports as crashes.
 */
#include "turvane/data/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return turvane_fuzz::fuzzMapReader(data, size);
}
