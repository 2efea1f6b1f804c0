// Entry points that feed raw bytes to the map and saved-game readers, and run
// a few turns on whatever they accept. libFuzzer drives them through
// fuzz_*_main.cpp; the test build runs them over mutated sample files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velloq::test {

int fuzzMapBytes(const uint8_t* data, size_t size);
int fuzzSaveBytes(const uint8_t* data, size_t size);

}  // namespace velloq::test
