// What starting an entry's program takes: the program file (as written, or
// found under the launcher's folder) made absolute, or a bare name left to
// the search path; its arguments as a list; and its own folder as the
// working folder. The program is run directly, never through a shell.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace thezorvel {

struct LaunchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LaunchPlan {
    std::string program;  // absolute, or a bare name for the search path
    std::vector<std::string> args;
    std::string folder;  // the program's folder, the child's working folder; empty: the current one
    bool operator==(const LaunchPlan&) const = default;
};

// `path` and `args` are the entry's. A bare name (no folder in it) naming no
// file is kept as it is, with no folder, for the platform to find on the
// search path. Any other path naming no file, where written or under
// `programFolder`, throws LaunchError: there is nothing to start.
LaunchPlan planLaunch(const std::string& programFolder, const std::string& path,
                      const std::string& args);

}  // namespace thezorvel
