// build/scenario PROGRAM SCRIPT [--dir FOLDER] [--seed N]
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "tools/scenario/runner.h"

namespace {

constexpr const char* kUsage = "usage: scenario PROGRAM SCRIPT [--dir FOLDER] [--seed N]\n";

bool parseSeed(std::string_view text, std::uint64_t& seed) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // from_chars stops at the first character it cannot use: "12x" gives 12 with `end` before the
    // x, and the second test rejects it. Empty, negative and too large numbers come back as an
    // error in `ec`.
    return ec == std::errc() && end == text.data() + text.size();
}

// The built program folders lie beside the runner (build/scenario, build/velloq/).
std::string buildFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0);
    return self.parent_path().string();
}

}  // namespace

// Options may stand before, between or after the two positional words, and a repeated option keeps
// its last value.
int main(int argc, char** argv) {
    scenario::Options options;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last, without a value, falls through to the "unexpected argument"
        // branch, since neither positional branch takes a word that starts with "--".
        if ((arg == "--dir" || arg == "--seed") && i + 1 < argc) {
            const char* value = argv[++i];
            if (arg == "--dir") {
                options.dir = value;
            } else if (!parseSeed(value, options.seed)) {
                std::cerr << "scenario: bad seed \"" << value << "\"\n" << kUsage;
                return scenario::kScriptError;
            }
        } else if (positional == 0 && !arg.starts_with("--")) {
            options.program = arg;
            ++positional;
        } else if (positional == 1 && (arg == "-" || !arg.starts_with("--"))) {
            options.scriptPath = arg;
            ++positional;
        } else {
            std::cerr << "scenario: unexpected argument \"" << arg << "\"\n" << kUsage;
            return scenario::kScriptError;
        }
    }
    if (positional != 2) {
        std::cerr << kUsage;
        return scenario::kScriptError;
    }
    // Worked out before run changes the working directory, after which a relative argv[0] would
    // resolve to another place.
    options.buildFolder = buildFolder(argv[0]);
    return scenario::run(options, std::cout, std::cerr);
}
