// Counts what the program holds through operator new, so a test can bound
// the memory a step takes by a count rather than by a clock. Linked into a
// test executable of its own: it replaces the global operator new there.
#pragma once

#include <cstddef>

namespace test_support {

// The most bytes held at once since it was made, above what was held then.
class PeakAllocation {
  public:
    PeakAllocation();
    std::size_t bytes() const;

  private:
    std::size_t start_;
};

}  // namespace test_support
