// The daemon address every reader and connection of a test reaches
// (SPEECHD_ADDRESS), for as long as the object lives: later tests of the
// same executable find the address as it was before.
#pragma once

#include <optional>
#include <string>

#include "tests/support/scoped_env.h"

namespace testsupport {

struct DaemonAt : ScopedEnv {
    // `address` as SPEECHD_ADDRESS takes it; nullopt unsets it.
    explicit DaemonAt(const std::optional<std::string>& address)
        : ScopedEnv("SPEECHD_ADDRESS", address) {}
};

}  // namespace testsupport
