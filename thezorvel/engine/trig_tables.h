// The sine and cosine tables of the template procedures: entry i holds the
// value at i / 100 radians, for i from 0 to 629.
#pragma once

#include <array>

namespace thezorvel {

inline constexpr int kTrigEntries = 630;

struct TrigTables {
    std::array<double, kTrigEntries> sintable{};
    std::array<double, kTrigEntries> costable{};

    void fill();
};

}  // namespace thezorvel
