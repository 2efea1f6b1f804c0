// Servers that tests start on 127.0.0.1 and stop afterwards: a child process
// whose standard output the test reads line by line (to learn the port the
// server chose), stopped when the object goes, and killed with the test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
  public:
    // Starts argv[0] (a path) with extra "NAME=value" environment entries.
    // Its standard error goes to /dev/null unless `keepStderr`.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extraEnv = {}, bool keepStderr = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output without its line end, or "" when none
    // came within the time.
    std::string readLine(int timeoutMs);
    // SIGTERM, then SIGKILL when it has not ended within a second.
    void stop();

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);

// A TCP port on 127.0.0.1 that nobody listens on (connections are refused).
int refusedPort();

// A socket listening on 127.0.0.1 that never accepts: connections complete
// in the kernel's backlog and then hear nothing.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
