#include "platform/real/real_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// A program name may come from anywhere; only plain characters reach the
// file name, so it can never point outside the lock folder.
std::string safeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out.empty() ? "_" : out;
}

bool isOwnFolder(const char* path) {
    struct stat st {};
    return path && *path == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == getuid();
}

// The file that execve is given: a name with a slash is taken as a path (a
// relative one against the current folder, before the child changes it);
// a bare name is looked up in PATH.
std::string resolveExecutable(const std::string& program) {
    namespace fs = std::filesystem;
    if (program.find('/') != std::string::npos) {
        std::error_code ec;
        const fs::path full = fs::absolute(program, ec);
        return ec ? std::string() : full.string();
    }
    const char* pathVar = std::getenv("PATH");
    const std::string path = pathVar && *pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

[[noreturn]] void reportAndExit(int pipeFd, int error) {
    // Nothing but async-signal-safe calls may run between fork and exec.
    [[maybe_unused]] ssize_t n = write(pipeFd, &error, sizeof error);
    _exit(127);
}

// What the grandchild executes: the program's argument list, and the same
// list led by the shell for a script without a "#!" line, which the kernel
// refuses (ENOEXEC) and the platform's own launching hands to /bin/sh. Both
// are built before fork, since the child may not allocate.
struct ExecLists {
    ExecLists(const std::string& program, const std::string& file,
              const std::vector<std::string>& args)
        : strings{program} {
        strings.insert(strings.end(), args.begin(), args.end());
        shellFile = file;
        for (auto& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        shellArgv = {shell.data(), shellFile.data()};
        shellArgv.insert(shellArgv.end(), argv.begin() + 1, argv.end());
    }
    ExecLists(const ExecLists&) = delete;  // the lists point into the strings
    ExecLists& operator=(const ExecLists&) = delete;
    std::vector<std::string> strings;
    std::string shell = "/bin/sh";
    std::string shellFile;
    std::vector<char*> argv;
    std::vector<char*> shellArgv;
};

// Runs in the grandchild: a clean signal state, the working folder, no
// inherited descriptors (our own locks and X connection stay ours), then exec.
[[noreturn]] void execDetached(const char* file, ExecLists& lists, const char* folder, int pipeFd) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
    if (folder && chdir(folder) != 0) reportAndExit(pipeFd, errno);
    close_range(3, UINT_MAX, CLOSE_RANGE_CLOEXEC);
    execve(file, lists.argv.data(), environ);
    // The arguments still go as a list: the shell reads the script, never a
    // command line made of them.
    if (errno == ENOEXEC) execve(lists.shell.c_str(), lists.shellArgv.data(), environ);
    reportAndExit(pipeFd, errno);
}

}  // namespace

RealProcess::RealProcess(std::vector<std::string> args) : args_(std::move(args)) {}

RealProcess::RealProcess(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
}

RealProcess::~RealProcess() {
    for (const auto& [name, fd] : heldLocks_) close(fd);
}

std::string RealProcess::lockPath(const std::string& programName) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = isOwnFolder(runtime) ? runtime : "/tmp";
    return folder + "/" + safeFileName(programName) + "-" + std::to_string(getuid()) + ".lock";
}

bool RealProcess::previousInstance(const std::string& programName) {
    if (heldLocks_.count(programName)) return false;
    // The lock is an flock on an open descriptor: the kernel drops it when the
    // holder dies in any way, so a crashed copy never leaves a stale lock.
    const int fd =
        open(lockPath(programName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock that cannot be made (or a file someone else owns) must not keep
    // the program from starting: the player would rather have two copies.
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != getuid()) {
        close(fd);
        return false;
    }
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        heldLocks_[programName] = fd;
        return false;
    }
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return heldElsewhere;
}

std::string RealProcess::programFolder() const {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

std::string RealProcess::commandLine() const {
    std::string line;
    for (const auto& arg : args_) {
        if (!line.empty()) line += ' ';
        line += arg;
    }
    return line;
}

bool RealProcess::launch(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
    if (program.empty()) return false;
    const std::string file = resolveExecutable(program);
    if (file.empty()) return false;

    // Everything the child needs is built before fork: after it, in a
    // threaded program, the child may not allocate.
    ExecLists lists(program, file, args);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

    // The pipe closes on a successful exec; an errno arriving on it means the
    // program could not start.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        // Double fork: the middle child ends at once and is reaped below, so
        // the started program belongs to init and never becomes our zombie.
        close(fds[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild < 0) reportAndExit(fds[1], errno);
        if (grandchild > 0) _exit(0);
        execDetached(file.c_str(), lists, folder, fds[1]);
    }
    close(fds[1]);
    int error = 0;
    ssize_t n;
    do n = read(fds[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return n == 0;
}

bool RealProcess::setCurrentFolder(const std::string& folder) {
    return !folder.empty() && chdir(folder.c_str()) == 0;
}

}  // namespace platform
