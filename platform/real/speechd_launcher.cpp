#include "platform/real/speechd_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/real/ssip_connection.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// What the launcher may say before it ends; more is never needed.
constexpr std::size_t kMostOutput = 4096;

int msLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Standard input and output on /dev/null, standard error into `output`, and
// nothing else of ours: the daemon outlives us and must hold none of our
// files (the single-instance lock among them).
struct Actions {
    explicit Actions(int output) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output, 2);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    ~Actions() { posix_spawn_file_actions_destroy(&actions); }
    posix_spawn_file_actions_t actions;
};

// Its own session, so a Ctrl+C in the program's terminal never reaches the
// user's daemon, with the signals a daemon expects.
struct Attributes {
    Attributes() {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t usual;
        sigemptyset(&usual);
        for (const int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGTERM}) sigaddset(&usual, sig);
        posix_spawnattr_setsigdefault(&attributes, &usual);
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    ~Attributes() { posix_spawnattr_destroy(&attributes); }
    posix_spawnattr_t attributes;
};

// The last line the launcher wrote, without the daemon's "[time] speechd: ".
std::string lastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const std::size_t start = text.rfind('\n');
    std::string line = start == std::string::npos ? text : text.substr(start + 1);
    const std::size_t said = line.find("speechd: ");
    return said == std::string::npos ? line : line.substr(said + 9);
}

}  // namespace

SpeechdLauncher::SpeechdLauncher(const std::string& socketPath) {
    output_ = memfd_create("speechd-launcher", MFD_CLOEXEC);
    if (output_ < 0) output_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::vector<std::string> args{"speech-dispatcher", "--spawn",       "--communication-method",
                                  "unix_socket",       "--socket-path", socketPath};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const Actions actions(output_);
    const Attributes attributes;
    const int error = posix_spawnp(&pid_, argv[0], &actions.actions, &attributes.attributes,
                                   argv.data(), environ);
    if (error != 0) {
        ::close(output_);
        throw SsipError("speech-dispatcher could not be started: " +
                        std::string(std::strerror(error)));
    }
    pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

SpeechdLauncher::~SpeechdLauncher() {
    if (!collected_ && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
        // Still starting the daemon: collected once it is done, never stopped.
        std::thread([pid = pid_] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    if (pidFd_ >= 0) ::close(pidFd_);
    ::close(output_);
}

std::string SpeechdLauncher::wait(Clock::time_point until, int wakeFd) {
    // Without a pid descriptor (a kernel before 5.3) there is no bounded wait
    // for it; the connection is tried all the same.
    if (pidFd_ < 0) return "being started";
    pollfd watched[2] = {{pidFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        const int n = ::poll(watched, wakeFd >= 0 ? 2 : 1, msLeft(until));
        if (n < 0 && errno == EINTR) continue;
        if (n > 0 && (watched[0].revents & POLLIN)) break;
        if (n > 0) return "stopped while it was starting";
        return "did not start within the time-out";
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    collected_ = true;
    return outcome(status);
}

std::string SpeechdLauncher::outcome(int status) const {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    std::string said(kMostOutput, '\0');
    const ssize_t n = ::pread(output_, said.data(), said.size(), 0);
    said.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string reason = lastLine(said);
    if (!reason.empty()) return "not started: " + reason;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return "not started: the program is not installed";
    return "not started (status " + std::to_string(status) + ")";
}

}  // namespace platform
