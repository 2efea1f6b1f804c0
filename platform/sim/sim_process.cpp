/*
 * Answers from stored values and logs launches, with only setCurrentFolder acting on the running
 * process.
 */
#include "platform/sim/sim_process.h"

#include <filesystem>

#include "platform/sim/display_path.h"

namespace platform {

// Arguments are joined without quotes, so {"a b", "c"} becomes: a b c.
std::string SimProcess::commandLine() const {
    std::string line;
    for (const std::string& arg : args_) {
        if (!line.empty()) line += ' ';
        line += arg;
    }
    return line;
}

bool SimProcess::launch(const std::string& program, const std::vector<std::string>& args,
                        const std::string& workingFolder) {
    std::string text = "launch " + Transcript::quote(displayPath(folder_, program));
    for (const std::string& arg : args) text += ' ' + Transcript::quote(arg);
    text += " dir " + Transcript::quote(displayPath(folder_, workingFolder));
    transcript_.event(text);
    return true;
}

bool SimProcess::setCurrentFolder(const std::string& folder) {
    std::error_code ec;
    // The error_code overload reports failure through ec, so a missing folder returns false
    // instead of throwing.
    std::filesystem::current_path(folder, ec);
    return !ec;
}

}  // namespace platform
