// Servers that tests start on 127.0.0.1 and stop afterwards: a child process
// whose standard output the test reads line by line (to learn the port the
// server chose), stopped when the object goes, and killed with the test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The environment a child starts with: `inherited` (a null-ended "NAME=value"
// array, as environ) without what leads to the user's own desktop (display,
// accessibility bus, speech, login session), with the session bus disabled,
// then `given`, each of which replaces the inherited variable of its name. A
// child reads the first entry of a name, but a daemon hands its whole
// environment on to what it starts, where the other may be read: a test's
// own bus address given beside the user's led the services a test started
// to the user's session bus.
std::vector<std::string> childEnvironment(const std::vector<std::string>& given,
                                          const char* const* inherited);

class ChildProcess {
  public:
    // Starts argv[0] (a path) with this process's environment, off the
    // user's desktop, and the "NAME=value" entries of `extraEnv` (see
    // childEnvironment).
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
