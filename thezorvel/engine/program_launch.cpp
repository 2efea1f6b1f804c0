#include "thezorvel/engine/program_launch.h"

#include <filesystem>

#include "thezorvel/engine/argument_split.h"
#include "thezorvel/engine/file_paths.h"

namespace thezorvel {

namespace {

// A bare program name, such as "true": the platform finds it on the search
// path, as its own program launching does.
bool isBareName(const std::string& path) {
    return !path.empty() && path.find('/') == std::string::npos &&
           path.find('\\') == std::string::npos && path != "." && path != "..";
}

}  // namespace

LaunchPlan planLaunch(const std::string& programFolder, const std::string& path,
                      const std::string& args) {
    namespace fs = std::filesystem;
    const std::optional<std::string> found = findFile(programFolder, path);
    // A file of that name beside the entry or under the program folder wins
    // over the search path; only a name naming no file is left to it, with
    // no folder of its own, so it runs in the launcher's current folder.
    if (!found && isBareName(path)) return LaunchPlan{path, splitArguments(args), {}};
    std::error_code ec;
    const fs::path program = fs::absolute(found.value_or(path), ec).lexically_normal();
    // Checked here rather than left to the start, so that a missing program
    // fails alike whatever starts it.
    if (ec || !found || !pathfix(program.string())) {
        throw LaunchError("no program at \"" + path + "\"");
    }
    return LaunchPlan{program.string(), splitArguments(args), program.parent_path().string()};
}

}  // namespace thezorvel
