// Process services: single instance, program folder, command line, starting
// other programs and the working folder.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Process {
public:
    virtual ~Process() = default;
    // True when another copy of `programName` runs now. The first copy holds a
    // lock for its whole life; a stale lock from a crashed copy is taken over.
    virtual bool previousInstance(const std::string& programName) = 0;
    // The folder that holds the executable and its data, without a trailing '/'.
    virtual std::string programFolder() const = 0;
    virtual std::vector<std::string> arguments() const = 0;
    virtual std::string commandLine() const = 0;  // arguments joined by blanks
    // Starts a program detached, never through a shell. False when it cannot start.
    virtual bool launch(const std::string& program, const std::vector<std::string>& args,
                        const std::string& workingFolder) = 0;
    virtual bool setCurrentFolder(const std::string& folder) = 0;
};

}  // namespace platform
