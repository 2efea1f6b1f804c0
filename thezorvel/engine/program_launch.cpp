#include "thezorvel/engine/program_launch.h"

#include <filesystem>

#include "thezorvel/engine/argument_split.h"
#include "thezorvel/engine/file_paths.h"

namespace thezorvel {

LaunchPlan planLaunch(const std::string& programFolder, const std::string& path,
                      const std::string& args) {
    namespace fs = std::filesystem;
    const std::string found = findFile(programFolder, path).value_or(path);
    std::error_code ec;
    const fs::path program = fs::absolute(found, ec).lexically_normal();
    // Checked here rather than left to the start, so that a missing program
    // fails alike whatever starts it, and a bare name is never looked up in
    // the search path in place of the file the entry names.
    if (ec || found.empty() || !pathfix(program.string())) {
        throw LaunchError("no program at \"" + path + "\"");
    }
    return LaunchPlan{program.string(), splitArguments(args), program.parent_path().string()};
}

}  // namespace thezorvel
