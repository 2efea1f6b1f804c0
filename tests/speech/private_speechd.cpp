/*
 * Runs a real speech-dispatcher on a private copy of the system's settings, and offers two socket
 * servers that imitate a stuck one. The real daemon's constructor returns only once its socket
 * file exists; after that, tests learn what reached it by polling its log. Both imitations share
 * one helper that makes the listening socket: one answers a single line from a background thread,
 * the other never accepts.
 */
#include "tests/speech/private_speechd.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace testsupport {

PrivateSpeechd::PrivateSpeechd(const std::string& socketPath)
    : socket_(socketPath.empty() ? dir_.file("speechd.sock") : socketPath) {
    namespace fs = std::filesystem;
    const std::string conf = dir_.file("conf");
    fs::copy("/etc/speech-dispatcher", conf, fs::copy_options::recursive);
    std::string settings = readFile(conf + "/speechd.conf");
    settings += "\nAudioOutputMethod \"alsa\"\n";
    writeFile(conf + "/speechd.conf", settings);
    // Named after the system's file in ALSA_CONFIG_PATH below, so its "!default" replaces the
    // default device set there.
    writeFile(dir_.file("null.conf"), "pcm.!default { type null }\n");
    fs::create_directory(dir_.file("log"));
    // One left by a daemon that was killed would seem to answer at once.
    fs::remove(socket_);
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/speech-dispatcher", "-s", "-t", "20", "-C", conf, "-c",
                                 "unix_socket", "-S", socket_, "-L", dir_.file("log"), "-l", "5",
                                 "-P", dir_.file("speechd.pid")},
        std::vector<std::string>{"ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" +
                                 dir_.file("null.conf")});
    // Slow on a busy machine: seconds.
    for (int i = 0; i < 3000 && !fs::exists(socket_); ++i) {
        // 3000 looks 10 ms apart give up after about 30 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!fs::exists(socket_)) {
        const std::string log = readFile(dir_.file("log/speech-dispatcher.log"));
        // Quotes at most the last 600 characters: a log of 1000 is cut from position 400.
        throw std::runtime_error("speech-dispatcher did not start; its log ends: " +
                                 log.substr(log.size() > 600 ? log.size() - 600 : 0));
    }
}

void PrivateSpeechd::kill() {
    const pid_t pid = std::atoi(readFile(dir_.file("speechd.pid")).c_str());
    // atoi gives 0 for text without a number, and kill() with 0 would signal the test's own
    // process group.
    if (pid > 1) ::kill(pid, SIGKILL);
    process_.reset();
}

bool PrivateSpeechd::logged(const std::string& text, int timeoutMs) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        // Searches the whole log each time, so text logged before the call counts as well. The
        // look comes before the clock check: a time-out of 0 still looks once.
        if (readFile(dir_.file("log/speech-dispatcher.log")).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

namespace {

int listeningUnixSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The kernel completes connections to a listening socket by itself, so clients connect even if
    // nobody calls accept().
    listen(fd, 8);
    return fd;
}

}  // namespace

StallingSpeechd::StallingSpeechd() : fd_(listeningUnixSocket(dir_.file("stalling.sock"))) {
    thread_ = std::thread([this] {
        // The client stays open after the thread ends, so the other side sees silence, not a
        // hang-up.
        client_ = accept(fd_, nullptr, nullptr);
        if (client_ < 0) return;
        std::string line;
        char c = 0;
        while (read(client_, &c, 1) == 1 && c != '\n') line += c;
        static constexpr char kGreeting[] = "208 OK CLIENT NAME SET\r\n";
        (void)write(client_, kGreeting, sizeof kGreeting - 1);
    });
}

StallingSpeechd::~StallingSpeechd() {
    // Wakes a thread still waiting in accept() when no client ever came. The join must precede the
    // read of `client_`, which that thread writes without a lock.
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    if (client_ >= 0) close(client_);
    close(fd_);
}

SilentUnixServer::SilentUnixServer() : fd_(listeningUnixSocket(dir_.file("silent.sock"))) {}

SilentUnixServer::~SilentUnixServer() {
    close(fd_);
}

}  // namespace testsupport
