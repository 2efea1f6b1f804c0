// For tests of steps that must never wait: should one wait all the same, the
// alarm ends the test process within seconds, a failure in place of a run
// that hangs.
#pragma once

#include <unistd.h>

namespace test_support {

class HangGuard {
  public:
    explicit HangGuard(unsigned seconds = 20) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace test_support
