// Plays one program from a scenario script on the simulated services and
// prints the transcript (../shared/scenario.md is the contract).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace scenario {

struct Options {
    std::string program;
    std::string scriptPath;          // "-" for standard input
    std::optional<std::string> dir;  // the program folder to use as it is
    std::uint64_t seed = 1;
    std::string buildFolder;  // holds the built program folders
};

// Exit statuses.
constexpr int kRunOk = 0;
constexpr int kProgramFailed = 1;  // the program threw or a folder could not be made
constexpr int kScriptError = 2;    // also a bad command line or an unknown program

// Runs the scenario: the transcript goes to `out`, problems to `err`.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace scenario
