#include "platform/real/ssip_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glib.h>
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
#include <memory>

#include "platform/core/peer_excerpt.h"
#include "platform/real/deadline.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

enum class Wait { Ready, TimedOut, Woken, Failed };

// Waits for the socket to become ready for `events`, at most until `until`
// or until `wakeFd` (when not -1) becomes readable. Failed leaves errno.
Wait waitFor(int fd, short events, Clock::time_point until, int wakeFd) {
    pollfd watched[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    const int ready = pollUntil(watched, wakeFd >= 0 ? 2 : 1, until);
    if (ready < 0) return Wait::Failed;
    if (ready == 0) return Wait::TimedOut;
    return wakeFd >= 0 && (watched[1].revents & POLLIN) ? Wait::Woken : Wait::Ready;
}

// A name the daemon accepts in "user:application:component".
std::string namePart(const char* text, const char* fallback) {
    std::string out;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '_') out += *c;
    }
    return out.empty() ? fallback : out;
}

// A final reply line that says the command succeeded: SSIP's result groups
// 1xx (informative) and 2xx (success). The other two digits carry no promise.
bool succeeded(const std::string& reply) {
    return reply.size() >= 3 && (reply[0] == '1' || reply[0] == '2') &&
           std::isdigit(static_cast<unsigned char>(reply[1])) &&
           std::isdigit(static_cast<unsigned char>(reply[2]));
}

// A final reply line with a code, whatever the code: the daemon speaks the
// protocol, and the connection is still in step with it.
bool wellFormed(const std::string& reply) {
    return reply.size() >= 3 && std::isdigit(static_cast<unsigned char>(reply[0])) &&
           std::isdigit(static_cast<unsigned char>(reply[1])) &&
           std::isdigit(static_cast<unsigned char>(reply[2]));
}

struct Target {
    std::string description;    // as SPEECHD_ADDRESS would write it
    std::string defaultSocket;  // see SsipNoDaemon
    sockaddr_storage address{};
    socklen_t length = 0;
};

Target unixTarget(const std::string& path, bool isDefault) {
    Target target;
    target.description = "unix_socket:" + path;
    auto* un = reinterpret_cast<sockaddr_un*>(&target.address);
    un->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof un->sun_path) {
        throw SsipError("speech-dispatcher at " + target.description +
                        (path.empty() ? ": no socket path" : ": path too long"));
    }
    std::memcpy(un->sun_path, path.c_str(), path.size() + 1);
    target.length = sizeof(sockaddr_un);
    if (isDefault) target.defaultSocket = path;
    return target;
}

Target inetTarget(const std::string& host, int port) {
    Target target;
    target.description = "inet_socket:" + host + ":" + std::to_string(port);
    // Numeric addresses only: a name lookup could block past the time-out.
    auto* in = reinterpret_cast<sockaddr_in*>(&target.address);
    in->sin_family = AF_INET;
    in->sin_port = htons(static_cast<uint16_t>(port));
    const char* numeric = host == "localhost" ? "127.0.0.1" : host.c_str();
    if (inet_pton(AF_INET, numeric, &in->sin_addr) != 1) {
        throw SsipError("speech-dispatcher at " + target.description +
                        ": the host must be a numeric address");
    }
    target.length = sizeof(sockaddr_in);
    return target;
}

struct FreeAddress {
    void operator()(SPDConnectionAddress* address) const { SPDConnectionAddress__free(address); }
};

// The daemon at SPEECHD_ADDRESS, else at the default socket. An empty
// SPEECHD_ADDRESS names nothing: the daemon's own clients then take the
// default socket and start the daemon there, and so does this one.
Target findDaemon() {
    const char* named = std::getenv("SPEECHD_ADDRESS");
    // The client library reads past the end of an empty address, so it is
    // not asked then: its default socket lies in the user's runtime folder,
    // as GLib finds it.
    if (named && !*named) {
        return unixTarget(std::string(g_get_user_runtime_dir()) + "/speech-dispatcher/speechd.sock",
                          true);
    }
    char* error = nullptr;
    const std::unique_ptr<SPDConnectionAddress, FreeAddress> found(spd_get_default_address(&error));
    if (!found) {
        const std::string reason = error ? error : "no address";
        std::free(error);
        throw SsipError("cannot find speech-dispatcher: " + reason);
    }
    if (found->method == SPD_METHOD_UNIX_SOCKET) {
        return unixTarget(found->unix_socket_name ? found->unix_socket_name : "", !named);
    }
    return inetTarget(found->inet_socket_host ? found->inet_socket_host : "127.0.0.1",
                      found->inet_socket_port);
}

}  // namespace

SsipConnection::SsipConnection(const std::string& clientName, int timeoutMs, int wakeFd)
    : timeoutMs_(timeoutMs), wakeFd_(wakeFd) {
    const Target target = findDaemon();
    address_ = target.description;
    fd_ = ::socket(target.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) fail(std::strerror(errno));
    try {
        // One deadline for the connection and the introduction together.
        const Deadline until = deadline();
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&target.address), target.length) != 0) {
            if (errno == ENOENT || errno == ECONNREFUSED) {
                throw SsipNoDaemon("speech-dispatcher at " + address_ + ": " + std::strerror(errno),
                                   target.defaultSocket);
            }
            if (errno != EINPROGRESS && errno != EAGAIN) fail(std::strerror(errno));
            await(POLLOUT, until, "no connection within the time-out");
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) fail(std::strerror(error));
        }
        command("SET SELF CLIENT_NAME " + namePart(std::getenv("USER"), "user") + ":" +
                    namePart(clientName.c_str(), "program") + ":main",
                until);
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

// The command, the text and both answers share one deadline: a daemon that
// answers each step just in time still cannot stretch a text past the call's
// time-out.
void SsipConnection::speak(const std::string& text) {
    const Deadline until = deadline();
    command("SPEAK", until);
    // A line starting with a dot is escaped by doubling it; a lone dot ends
    // the message.
    const std::string line = (!text.empty() && text[0] == '.' ? "." : "") + text;
    send(line + "\r\n.\r\n", until);
    takeTextAnswer(until);
}

void SsipConnection::settleLateAnswer() {
    if (!answerOwed_) throw SsipUnconfirmed(at("no answer is owed"));
    takeTextAnswer(deadline());
}

void SsipConnection::takeTextAnswer(Deadline until) {
    answerOwed_ = false;
    std::string reply;
    try {
        reply = readReply(until);
    } catch (const SsipError& error) {
        // Only a time-out leaves the answer to come on this connection.
        answerOwed_ = Clock::now() >= until;
        throw SsipUnconfirmed(error.what());
    }
    // Answered at all, the text was delivered: a refusal is final for it.
    if (!succeeded(reply))
        throw SsipTextRefused(at("message refused: " + peerExcerpt(reply)), wellFormed(reply));
}

void SsipConnection::cancel() {
    command("CANCEL SELF", deadline());
}

SsipConnection::Deadline SsipConnection::deadline() const {
    return Clock::now() + std::chrono::milliseconds(timeoutMs_);
}

std::string SsipConnection::command(const std::string& line, Deadline until) {
    send(line + "\r\n", until);
    const std::string reply = readReply(until);
    if (!succeeded(reply)) {
        const std::string why =
            at("\"" + line.substr(0, line.find(' ', 4)) + "\" refused: " + peerExcerpt(reply));
        if (wellFormed(reply)) throw SsipRefused(why);
        throw SsipError(why);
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
            await(POLLOUT, until, "did not take a command within the time-out");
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

// Every read waits first, so the deadline and a wake hold however fast and
// however much the other end sends.
std::string SsipConnection::readLine(Deadline until) {
    const std::string timedOut = "no answer within " + std::to_string(timeoutMs_) + " ms";
    for (;;) {
        const std::size_t end = received_.find("\r\n");
        if (end != std::string::npos) {
            if (end > kMaxLine) failLongLine();
            std::string line = received_.substr(0, end);
            received_.erase(0, end + 2);
            return line;
        }
        // Measured without a "\r" that may be the start of the line's end,
        // so the limit is the same wherever the reads happen to split it.
        if (received_.size() - (received_.ends_with('\r') ? 1 : 0) > kMaxLine) failLongLine();
        await(POLLIN, until, timedOut.c_str());
        char buffer[1024];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received_.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            fail(n == 0 ? "connection closed" : std::strerror(errno));
        }
    }
}

void SsipConnection::await(short events, Deadline until, const char* timedOut) {
    const Wait outcome = waitFor(fd_, events, until, wakeFd_);
    const int error = errno;
    switch (outcome) {
        case Wait::Ready:
            return;
        case Wait::TimedOut:
            fail(timedOut);
        case Wait::Woken:
            fail("the program is stopping");
        case Wait::Failed:
            fail(std::string("cannot wait for it: ") + std::strerror(error));
    }
}

void SsipConnection::failLongLine() const {
    fail("an answer line longer than " + std::to_string(kMaxLine) +
         " bytes, starting: " + peerExcerpt(received_));
}

void SsipConnection::fail(const std::string& reason) const {
    throw SsipError(at(reason));
}

std::string SsipConnection::at(const std::string& reason) const {
    return "speech-dispatcher at " + address_ + ": " + reason;
}

}  // namespace platform
