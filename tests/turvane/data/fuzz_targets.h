// Fuzz entry points of the readers of outside data: map files and slot files.
// Each takes any bytes, must never crash, and checks that what it accepts
// stays inside the game's tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace turvane_fuzz {

int fuzzMapReader(const std::uint8_t* data, std::size_t size);
int fuzzSlotReader(const std::uint8_t* data, std::size_t size);

}  // namespace turvane_fuzz
