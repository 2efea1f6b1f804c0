// The fuzz entry of the shelf.ini reader: any bytes, never a crash, and what
// it accepts stays inside the store's tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvel_fuzz {

int fuzzShelfReader(const std::uint8_t* data, std::size_t size);

}  // namespace zorvel_fuzz
