// Simulated process services: the program folder and arguments the scenario
// gave, never a previous instance, and starts that print
// `launch "PROGRAM" "ARG" ... dir "FOLDER"` and succeed without starting anything.
#pragma once

#include <string>
#include <vector>

#include "platform/api/process.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimProcess final : public Process {
  public:
    SimProcess(Transcript& transcript, std::string programFolder, std::vector<std::string> args)
        : transcript_(transcript), folder_(std::move(programFolder)), args_(std::move(args)) {}

    bool previousInstance(const std::string& /*programName*/) override { return false; }
    std::string programFolder() const override { return folder_; }
    std::vector<std::string> arguments() const override { return args_; }
    std::string commandLine() const override;
    bool launch(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingFolder) override;
    // Really changes the current folder, so relative names behave as they would.
    bool setCurrentFolder(const std::string& folder) override;

  private:
    Transcript& transcript_;
    std::string folder_;
    std::vector<std::string> args_;
};

}  // namespace platform
