#include "platform/real/speechd_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/peer_excerpt.h"
#include "platform/real/deadline.h"
#include "platform/real/ssip_connection.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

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

// The last line the launcher wrote, without the daemon's "[time] speechd: ",
// cut short: it goes into the reason the program logs.
std::string lastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const std::size_t start = text.rfind('\n');
    std::string line = start == std::string::npos ? text : text.substr(start + 1);
    const std::size_t said = line.find("speechd: ");
    return peerExcerpt(said == std::string::npos ? line : line.substr(said + 9));
}

}  // namespace

SpeechdLauncher::SpeechdLauncher(const std::string& socketPath) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw SsipError("speech-dispatcher could not be started: " +
                        std::string(std::strerror(errno)));
    }
    output_ = ends[0];
    (void)::fcntl(output_, F_SETFL, O_NONBLOCK);
    std::vector<std::string> args{"speech-dispatcher", "--spawn",       "--communication-method",
                                  "unix_socket",       "--socket-path", socketPath};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int error = 0;
    {
        const Actions actions(ends[1]);
        const Attributes attributes;
        error = posix_spawnp(&pid_, argv[0], &actions.actions, &attributes.attributes, argv.data(),
                             environ);
    }
    ::close(ends[1]);
    if (error != 0) {
        ::close(output_);
        throw SsipError("speech-dispatcher could not be started: " +
                        std::string(std::strerror(error)));
    }
    pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

SpeechdLauncher::~SpeechdLauncher() {
    if (!outcome_ && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
        // Still starting the daemon: collected once it is done, never stopped.
        std::thread([pid = pid_] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    if (pidFd_ >= 0) ::close(pidFd_);
    ::close(output_);
}

bool SpeechdLauncher::running() {
    if (outcome_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    collect(status);
    return false;
}

std::string SpeechdLauncher::wait(Clock::time_point until, int wakeFd) {
    if (outcome_) return *outcome_;
    // Without a pid descriptor (a kernel before 5.3) there is no bounded wait
    // for it; the connection is tried all the same.
    if (pidFd_ < 0) return "being started";
    // The launcher's words are read as they come, so that one that talks
    // without end neither stalls on a full pipe nor fills our memory.
    pollfd watched[3] = {{pidFd_, POLLIN, 0}, {output_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        // At the deadline even while the launcher keeps talking.
        const int ready = pollUntil(watched, wakeFd >= 0 ? 3 : 2, until);
        if (ready < 0) {
            const int error = errno;
            return std::string("could not be waited for: ") + std::strerror(error);
        }
        if (ready == 0) return "did not start within the time-out";
        if (watched[1].revents & POLLIN) readOutput();
        if (watched[1].revents & (POLLHUP | POLLERR)) watched[1].fd = -1;  // poll skips it
        if (watched[0].revents & POLLIN) break;
        if (wakeFd >= 0 && (watched[2].revents & POLLIN)) return "stopped while it was starting";
    }
    readOutput();
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    collect(status);
    return *outcome_;
}

void SpeechdLauncher::readOutput() {
    char buffer[16384];
    // A bounded number of reads a call, so the caller's deadline is looked at
    // again even while the launcher keeps writing.
    for (int reads = 0; reads < 64; ++reads) {
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        said_.append(buffer, static_cast<std::size_t>(n));
        if (said_.size() > kKeptOutput) said_.erase(0, said_.size() - kKeptOutput);
    }
}

void SpeechdLauncher::collect(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome_ = "";
        return;
    }
    readOutput();
    const std::string reason = lastLine(said_);
    if (!reason.empty()) {
        outcome_ = "not started: " + reason;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        outcome_ = "not started: the program is not installed";
    } else {
        outcome_ = "not started (status " + std::to_string(status) + ")";
    }
}

}  // namespace platform
