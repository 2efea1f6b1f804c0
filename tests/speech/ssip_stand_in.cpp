/*
 * Plays the far end of a speech connection on a unix socket, well-behaved or not. The constructor
 * listens and starts one accepting thread, which gives each connection its own thread in serve().
 * From there a connection goes to the command loop of answer(), or has one line read and is then
 * flooded, sent a huge line or handed to greet(). The counts that the test thread asks for are
 * kept under mutex_. The eventfd stop_ is written once, at the end, and not read back, so it stays
 * readable and ends the accepting loop and every pause().
 */
#include "tests/speech/ssip_stand_in.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace testsupport {

namespace {

constexpr std::size_t kHugeLine = std::size_t{20} << 20;

bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL
        // makes a departed reader a plain false here; without it SIGPIPE could end the whole test
        // process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// One line without its "\r\n"; false once the connection has ended.
bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    // One byte a call, so nothing after the line end is taken from the socket: the next line stays
    // there for the next call.
    while (::recv(fd, &c, 1, 0) == 1) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line += c;
    }
    return false;
}

// Sends `chunk` again and again until the other end goes.
void flood(int fd, const std::string& chunk) {
    while (sendAll(fd, chunk)) {
    }
}

}  // namespace

SsipStandIn::SsipStandIn(Plays plays, int lateMs, std::vector<std::string> pieces,
                         SsipAnswers answers)
    : plays_(plays),
      lateMs_(lateMs),
      pieces_(std::move(pieces)),
      answers_(std::move(answers)),
      stop_(eventfd(0, EFD_CLOEXEC)) {
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir_.file("standin.sock");
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listening_, 8);
    // Started last, once both descriptors it polls exist. The socket already listens, so a client
    // may connect before this thread has run.
    acceptor_ = std::thread([this] { acceptAll(); });
}

SsipStandIn::~SsipStandIn() {
    (void)eventfd_write(stop_, 1);
    // Joined first, so that clients_ and servers_ no longer grow while they are walked below.
    acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Wakes threads blocked in recv() or send(). The descriptors are closed only after the
        // joins, so that no number is reused while a thread still works with it.
        for (const int client : clients_) ::shutdown(client, SHUT_RDWR);
    }
    // Joined without the mutex: a server may need it in answerMessage() before it can finish.
    for (std::thread& server : servers_) server.join();
    for (const int client : clients_) ::close(client);
    ::close(listening_);
    ::close(stop_);
}

void SsipStandIn::acceptAll() {
    pollfd watched[2] = {{listening_, POLLIN, 0}, {stop_, POLLIN, 0}};
    while (::poll(watched, 2, -1) >= 0 && !(watched[1].revents & POLLIN)) {
        if (!(watched[0].revents & POLLIN)) continue;
        const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        clients_.push_back(client);
        servers_.emplace_back([this, client] { serve(client); });
    }
}

void SsipStandIn::serve(int client) {
    // These read the introduction as an ordinary command in answer(); the others use up one line
    // before they play their part.
    if (plays_ == Plays::Late || plays_ == Plays::SlowSteps || plays_ == Plays::Refusing)
        return answer(client);
    std::string introduction;
    if (!readLine(client, introduction)) return;
    switch (plays_) {
        case Plays::EndlessBytes:
            return flood(client, std::string(65536, 'x'));
        case Plays::EndlessLines: {
            // Many lines a send, into as large a buffer as the system allows,
            // so the reader never finds the socket empty.
            const int bytes = 4 << 20;
            (void)::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
            std::string lines;
            for (int i = 0; i < 4096; ++i) lines += "208-still going\r\n";
            return flood(client, lines);
        }
        case Plays::HugeLine: {
            // Sent as it is made, so the first bytes come at once.
            const std::string chunk(65536, 'x');
            bool open = sendAll(client, "208 ");
            // 320 chunks of 65536 bytes: with "208 " the line is 20,971,524 bytes before its end.
            for (std::size_t sent = 0; open && sent < kHugeLine; sent += chunk.size())
                open = sendAll(client, chunk);
            if (open) (void)sendAll(client, "\r\n");
            return;
        }
        case Plays::Greeting:
            return greet(client);
        default:
            return;
    }
}

void SsipStandIn::answer(int client) {
    // SlowSteps delays each command as well as the message's end. With lateMs 300, SPEAK is
    // answered after 300 ms and the end of its text after 600 at the earliest.
    const int stepMs = plays_ == Plays::SlowSteps ? lateMs_ : 0;
    std::string line;
    while (readLine(client, line)) {
        if (line == "QUIT") return;
        if (!pause(stepMs)) return;
        if (line == "SPEAK") {
            if (!answerMessage(client, plays_ == Plays::Late ? lateMs_ : stepMs)) return;
            continue;
        }
        std::string answer = "300 ERR UNKNOWN COMMAND";
        if (line.rfind("SET SELF CLIENT_NAME ", 0) == 0) answer = answers_.clientName;
        if (line == "CANCEL SELF") answer = answers_.cancel;
        if (!sendAll(client, answer + "\r\n")) return;
    }
}

bool SsipStandIn::answerMessage(int client, int lateMs) {
    if (plays_ == Plays::Refusing && refusing_) return sendAll(client, "300 ERR REFUSED\r\n");
    if (!sendAll(client, answers_.speak + "\r\n")) return false;
    // A refused command sends no text after it.
    if (answers_.speak[0] != '1' && answers_.speak[0] != '2') return true;
    std::string text;
    // Lines are joined without their line ends, so "a" and "b" count as "ab". The break skips the
    // increment, which keeps the closing "." out of the text.
    for (std::string part;; text += part) {
        if (!readLine(client, part)) return false;  // never ended: not a message
        if (part == ".") break;
    }
    std::string end;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted before the pause, so a message has arrived even if its answer comes late or the
        // client has given up.
        ++arrivals_[text];
        // The count runs over all connections: with two ends, messages 0, 1 and 2 get ends 0, 1
        // and 0. `ends` must not be empty.
        end = answers_.ends[messages_++ % answers_.ends.size()];
    }
    return pause(lateMs) && sendAll(client, end + "\r\n");
}

void SsipStandIn::greet(int client) {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        if ((i > 0 && !pause(50)) || !sendAll(client, pieces_[i])) return;
    }
    // Held open until the reader leaves.
    for (std::string line; readLine(client, line);) {
    }
}

bool SsipStandIn::pause(int ms) const {
    pollfd stop{stop_, POLLIN, 0};
    // Zero means the time ran out with stop_ still quiet. With ms 0 it only looks, without
    // waiting.
    return ::poll(&stop, 1, ms) == 0;
}

int SsipStandIn::arrivals(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = arrivals_.find(text);
    return found == arrivals_.end() ? 0 : found->second;
}

int SsipStandIn::connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Closed connections count too, as descriptors stay in the list until the destructor.
    return static_cast<int>(clients_.size());
}

bool SsipStandIn::arrived(const std::string& text, int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Looks before it checks the time, so a text already there is found even with ms 0. Each look
    // takes the lock afresh, leaving it free during the sleep.
    while (arrivals(text) == 0) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testsupport
