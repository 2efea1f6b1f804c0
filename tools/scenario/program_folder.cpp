/*
 * Provides the working folder of a run and cleans up after it. Both factories hand back a
 * ProgramFolder, and its temporary_ flag alone decides whether the destructor deletes the folder
 * with all it holds.
 */
#include "tools/scenario/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace scenario {

namespace fs = std::filesystem;

ProgramFolder ProgramFolder::given(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw std::runtime_error("no folder " + folder);
    return ProgramFolder(fs::absolute(folder).lexically_normal().string(), false);
}

ProgramFolder ProgramFolder::temporaryCopy(const std::string& built,
                                           const std::string& executableName) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/scenario-" +
                          executableName + "-XXXXXX";
    // mkdtemp writes the name it chose over the X's in `pattern`, which then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder " + pattern);
    // Owned before the copying starts, so if a copy throws, the destructor still removes the
    // half-filled folder.
    ProgramFolder folder(fs::path(pattern).lexically_normal().string(), true);

    std::error_code ec;
    if (!fs::is_directory(built, ec)) return folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
        if (entry.path().filename() == executableName) continue;
        fs::copy(entry.path(), fs::path(folder.path()) / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    return folder;
}

ProgramFolder::ProgramFolder(ProgramFolder&& other) noexcept
    : path_(std::move(other.path_)), temporary_(other.temporary_) {
    // Without this the moved-from object would delete the folder its new owner is using.
    other.temporary_ = false;
}

ProgramFolder::~ProgramFolder() {
    if (!temporary_) return;
    std::error_code ec;
    // The error_code form reports a failed removal without throwing out of the destructor.
    fs::remove_all(path_, ec);
}

}  // namespace scenario
