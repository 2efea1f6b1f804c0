// libFuzzer target for the map file reader.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return velloq::test::fuzzMapBytes(data, size);
}
