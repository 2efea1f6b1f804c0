// The process services on Linux: a per-user lock file for the single-instance
// test, the folder of /proc/self/exe, the command line, and detached program
// starts by fork and exec: a bare name is found on PATH and a script without
// "#!" runs with /bin/sh, as the platform's own launching does, but always
// from an argument list, never through a shell command line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/api/process.h"

namespace platform {

class RealProcess : public Process {
  public:
    // `args` are the program's arguments without the program name (argv[1..]).
    explicit RealProcess(std::vector<std::string> args);
    RealProcess(int argc, char** argv);
    ~RealProcess() override;
    RealProcess(const RealProcess&) = delete;
    RealProcess& operator=(const RealProcess&) = delete;

    bool previousInstance(const std::string& programName) override;
    std::string programFolder() const override;
    std::vector<std::string> arguments() const override { return args_; }
    std::string commandLine() const override;
    bool launch(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingFolder) override;
    bool setCurrentFolder(const std::string& folder) override;

    // Where the lock of `programName` lives: the user's runtime folder when the
    // session has one, else /tmp with the user's id in the name.
    static std::string lockPath(const std::string& programName);

  private:
    std::vector<std::string> args_;
    std::map<std::string, int> heldLocks_;  // program name -> open, locked descriptor
};

}  // namespace platform
