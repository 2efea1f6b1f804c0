/*
 * Starts a program with its standard output on a pipe, under an environment rebuilt to keep it off
 * the user's desktop, and hands that output to the caller line by line. The constructor prepares
 * arguments and environment, forks, and keeps the child's id and the pipe's read end; readLine and
 * stop work on these until the destructor ends the child and closes the pipe. Bytes read beyond a
 * line end wait in pending_ for the next call. The rest are helpers for temporary folders, whole
 * files, and loopback ports that refuse connections or leave them unanswered.
 */
#include "tests/support/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// What leads a program to the user's own desktop; DBUS_SESSION_BUS_ADDRESS is
// given as disabled, since without it clients look for the user's bus in the
// runtime folder.
constexpr std::string_view kUserDesktop[] = {
    "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY",        "WAYLAND_DISPLAY",
    "SPEECHD_ADDRESS",          "SESSION_MANAGER",    "XDG_SESSION_ID", "XDG_SESSION_TYPE"};
constexpr const char* kNoSessionBus = "DBUS_SESSION_BUS_ADDRESS=disabled:";

// An entry without '=' is all name, since substr then runs to its end. The view points into the
// entry, which must outlive it.
std::string_view nameOf(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

}  // namespace

std::vector<std::string> childEnvironment(const std::vector<std::string>& given,
                                          const char* const* inherited) {
    std::set<std::string_view> replaced(std::begin(kUserDesktop), std::end(kUserDesktop));
    for (const std::string& entry : given) replaced.insert(nameOf(entry));
    std::vector<std::string> env;
    for (const char* const* entry = inherited; *entry; ++entry) {
        // Whole names are compared, so giving GIVEN=5 drops GIVEN=0 but keeps GIVENS=y.
        if (!replaced.contains(nameOf(*entry))) env.emplace_back(*entry);
    }
    const bool ownBus = std::any_of(given.begin(), given.end(), [](const std::string& entry) {
        return nameOf(entry) == nameOf(kNoSessionBus);
    });
    // Added only when `given` names no bus of its own, or the child would hold the name twice.
    if (!ownBus) env.emplace_back(kNoSessionBus);
    env.insert(env.end(), given.begin(), given.end());
    return env;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extraEnv, bool keepStderr) {
    // Everything the child needs is built before fork: the child of a
    // threaded process may only call async-signal-safe functions.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> entries = childEnvironment(extraEnv, environ);
    std::vector<char*> env;
    for (const std::string& entry : entries) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    // Close-on-exec here and on the pipe keeps the original descriptors out of the started
    // program; the copies dup2 makes below do not carry the flag and stay open.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before the prctl call would never trigger the death signal; a changed
        // parent id shows that case.
        if (getppid() != parent) _exit(127);
        dup2(pipeFds[1], STDOUT_FILENO);
        if (!keepStderr) dup2(null, STDERR_FILENO);
        execve(args[0], args.data(), env.data());
        // Reached only when execve fails. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    close(null);
    // While the parent held a write end, read would never report the end of output after the child
    // is gone.
    close(pipeFds[1]);
    out_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    stop();
    if (out_ >= 0) close(out_);
}

std::string ChildProcess::readLine(int timeoutMs) {
    // One deadline covers the whole call, so output arriving in pieces does not restart the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looked for before polling: one read may bring "a\nb\n", and the second line must then
        // come from pending_ alone.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[512];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        // At end of output or on an error, a last piece without a line end stays in pending_ and
        // is not returned.
        if (n <= 0) return {};
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

void ChildProcess::stop() {
    // Makes a second call harmless, and keeps kill from getting -1, which would signal every
    // process this one may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        // Polls 100 times, 10 ms apart, for about a second; a successful waitpid also reaps the
        // child, so no zombie stays.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

TempDir::TempDir() {
    // mkdtemp replaces the six X's in this buffer, so the folder's real name is known only after
    // the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "speechnet-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

namespace {

// The port is left at 0, so the kernel picks a free one and getsockname tells which. The caller
// owns the returned descriptor.
int boundSocket(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

int refusedPort() {
    int port = 0;
    close(boundSocket(&port));
    return port;
}

SilentServer::SilentServer() {
    fd_ = boundSocket(&port_);
    // Without an accept, up to about 16 connections wait in the kernel's queue.
    listen(fd_, 16);
}

SilentServer::~SilentServer() {
    close(fd_);
}

}  // namespace testsupport
