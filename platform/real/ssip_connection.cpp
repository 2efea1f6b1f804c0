#include "platform/real/ssip_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/real/deadline.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the socket to become ready for `events`; false at the deadline.
bool waitFor(int fd, short events, Clock::time_point until) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, msLeft(until));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// A name the daemon accepts in "user:application:component".
std::string namePart(const char* text, const char* fallback) {
    std::string out;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '_') out += *c;
    }
    return out.empty() ? fallback : out;
}

struct Target {
    std::string description;    // as SPEECHD_ADDRESS would write it
    std::string defaultSocket;  // see SsipNoDaemon
    sockaddr_storage address{};
    socklen_t length = 0;
};

Target findDaemon() {
    char* error = nullptr;
    SPDConnectionAddress* found = spd_get_default_address(&error);
    if (!found) {
        const std::string reason = error ? error : "no address";
        std::free(error);
        throw SsipError("cannot find speech-dispatcher: " + reason);
    }
    Target target;
    if (found->method == SPD_METHOD_UNIX_SOCKET && found->unix_socket_name) {
        const std::string path = found->unix_socket_name;
        target.description = "unix_socket:" + path;
        auto* un = reinterpret_cast<sockaddr_un*>(&target.address);
        un->sun_family = AF_UNIX;
        if (path.size() >= sizeof un->sun_path) {
            SPDConnectionAddress__free(found);
            throw SsipError("speech-dispatcher at " + target.description + ": path too long");
        }
        std::memcpy(un->sun_path, path.c_str(), path.size() + 1);
        target.length = sizeof(sockaddr_un);
        if (!std::getenv("SPEECHD_ADDRESS")) target.defaultSocket = path;
    } else {
        const std::string host = found->inet_socket_host ? found->inet_socket_host : "127.0.0.1";
        const int port = found->inet_socket_port;
        target.description = "inet_socket:" + host + ":" + std::to_string(port);
        // Numeric addresses only: a name lookup could block past the time-out.
        auto* in = reinterpret_cast<sockaddr_in*>(&target.address);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<uint16_t>(port));
        const char* numeric = host == "localhost" ? "127.0.0.1" : host.c_str();
        if (inet_pton(AF_INET, numeric, &in->sin_addr) != 1) {
            SPDConnectionAddress__free(found);
            throw SsipError("speech-dispatcher at " + target.description +
                            ": the host must be a numeric address");
        }
        target.length = sizeof(sockaddr_in);
    }
    SPDConnectionAddress__free(found);
    return target;
}

}  // namespace

SsipConnection::SsipConnection(const std::string& clientName, int timeoutMs)
    : timeoutMs_(timeoutMs) {
    const Target target = findDaemon();
    address_ = target.description;
    fd_ = ::socket(target.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) fail(std::strerror(errno));
    try {
        const Deadline until = deadline();
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&target.address), target.length) != 0) {
            if (errno == ENOENT || errno == ECONNREFUSED) {
                throw SsipNoDaemon("speech-dispatcher at " + address_ + ": " + std::strerror(errno),
                                   target.defaultSocket);
            }
            if (errno != EINPROGRESS && errno != EAGAIN) fail(std::strerror(errno));
            if (!waitFor(fd_, POLLOUT, until)) fail("no connection within the time-out");
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) fail(std::strerror(error));
        }
        command("SET SELF CLIENT_NAME " + namePart(std::getenv("USER"), "user") + ":" +
                    namePart(clientName.c_str(), "program") + ":main",
                208);
    } catch (...) {
        close(fd_);
        throw;
    }
}

SsipConnection::~SsipConnection() {
    if (fd_ < 0) return;
    // A courtesy: the daemon would notice the closed socket all the same.
    static constexpr char kQuit[] = "QUIT\r\n";
    (void)::send(fd_, kQuit, sizeof kQuit - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd_);
}

void SsipConnection::speak(const std::string& text) {
    command("SPEAK", 230);
    // A line starting with a dot is escaped by doubling it; a lone dot ends
    // the message.
    const std::string line = (!text.empty() && text[0] == '.' ? "." : "") + text;
    send(line + "\r\n.\r\n", deadline());
    const std::string reply = readReply(deadline());
    if (reply.compare(0, 3, "225") != 0) fail("message refused: " + reply);
}

void SsipConnection::cancel() {
    command("CANCEL SELF", 213);
}

SsipConnection::Deadline SsipConnection::deadline() const {
    return Clock::now() + std::chrono::milliseconds(timeoutMs_);
}

std::string SsipConnection::command(const std::string& line, int expected) {
    send(line + "\r\n", deadline());
    const std::string reply = readReply(deadline());
    if (reply.compare(0, 3, std::to_string(expected)) != 0) {
        fail("\"" + line.substr(0, line.find(' ', 4)) + "\" refused: " + reply);
    }
    return reply;
}

void SsipConnection::send(const std::string& data, Deadline until) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd_, POLLOUT, until)) fail("did not take a command within the time-out");
        } else {
            fail(n == 0 ? "connection closed" : std::strerror(errno));
        }
    }
}

// A reply is lines "NNN-text" ended by one "NNN text".
std::string SsipConnection::readReply(Deadline until) {
    for (;;) {
        const std::string line = readLine(until);
        if (line.size() >= 4 && line[3] == ' ') return line;
        if (line.size() == 3) return line;
    }
}

std::string SsipConnection::readLine(Deadline until) {
    for (;;) {
        const std::size_t end = received_.find("\r\n");
        if (end != std::string::npos) {
            std::string line = received_.substr(0, end);
            received_.erase(0, end + 2);
            return line;
        }
        char buffer[1024];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd_, POLLIN, until)) {
                fail("no answer within " + std::to_string(timeoutMs_) + " ms");
            }
        } else {
            fail(n == 0 ? "connection closed" : std::strerror(errno));
        }
    }
}

void SsipConnection::fail(const std::string& reason) const {
    throw SsipError("speech-dispatcher at " + address_ + ": " + reason);
}

}  // namespace platform
