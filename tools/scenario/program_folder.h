// The folder a scenario runs the program in: a folder given on the command
// line, used as it is and kept, or a fresh temporary copy of the built
// program folder, removed when the run is over.
#pragma once

#include <string>

namespace scenario {

class ProgramFolder {
  public:
    // Throws std::runtime_error when `folder` is not a folder.
    static ProgramFolder given(const std::string& folder);
    // A copy of everything in `built` except the executable `executableName`
    // (an empty folder when `built` does not exist). Throws std::runtime_error.
    static ProgramFolder temporaryCopy(const std::string& built, const std::string& executableName);

    ProgramFolder(ProgramFolder&& other) noexcept;
    ProgramFolder& operator=(ProgramFolder&&) = delete;
    ~ProgramFolder();

    // Absolute, without a trailing '/'.
    const std::string& path() const { return path_; }

  private:
    ProgramFolder(std::string path, bool temporary)
        : path_(std::move(path)), temporary_(temporary) {}
    std::string path_;
    bool temporary_;
};

}  // namespace scenario
