#include "platform/real/registry_listeners_read.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/real/focus_listeners.h"
#include "platform/real/registry_reply_stream.h"

namespace platform {

namespace {

constexpr std::uint32_t kHelloSerial = 1;
constexpr std::uint32_t kCallSerial = 2;
// Longer than any line of the authentication a bus may send.
constexpr std::size_t kMaxAuthLine = 4096;
constexpr std::size_t kReadChunk = 64 << 10;

std::string hex(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 0xf];
    }
    return out;
}

// Whether a REJECTED line lists `mechanism` among those the bus takes.
bool offers(std::string_view rejected, std::string_view mechanism) {
    return (std::string(rejected) + ' ').find(' ' + std::string(mechanism) + ' ') !=
           std::string::npos;
}

// One read, from its connection to its answer. It owns itself: it ends once
// its socket is closed and its connection attempt has come back.
class Read {
  public:
    Read(RegistryListenersQuestion question, GCancellable* cancellable,
         std::function<void(const RegistryListeners&)> done)
        : question_(std::move(question)),
          done_(std::move(done)),
          context_(g_main_context_ref_thread_default()),
          connecting_(g_cancellable_new()),
          reply_(kCallSerial, [this](const ListedListener& listener) { tally(listener); }) {
        if (cancellable)
            stopped_ = attach(g_cancellable_source_new(cancellable), G_SOURCE_FUNC(onStopped));
        deadline_ =
            attach(g_timeout_source_new(static_cast<guint>(question_.bound.count())), onDeadline);
        // GDBus's own way to a bus address: each of its entries in turn.
        g_dbus_address_get_stream(question_.busAddress.c_str(), connecting_, onConnected, this);
    }
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

  private:
    ~Read() {
        g_object_unref(connecting_);
        g_main_context_unref(context_);
    }

    GSource* attach(GSource* source, GSourceFunc callback) {
        g_source_set_callback(source, callback, this, nullptr);
        g_source_attach(source, context_);
        return source;
    }

    static void onConnected(GObject*, GAsyncResult* result, gpointer data) {
        auto* read = static_cast<Read*>(data);
        GIOStream* stream = g_dbus_address_get_stream_finish(result, nullptr, nullptr);
        read->connected(stream);
    }
    static gboolean onStopped(GCancellable*, gpointer data) {
        static_cast<Read*>(data)->finish(RegistryListeners::Outcome::Cancelled);
        return G_SOURCE_REMOVE;
    }
    static gboolean onDeadline(gpointer data) {
        static_cast<Read*>(data)->finish(RegistryListeners::Outcome::Unanswered);
        return G_SOURCE_REMOVE;
    }
    static gboolean onReadable(GSocket*, GIOCondition, gpointer data) {
        static_cast<Read*>(data)->receive();
        return G_SOURCE_CONTINUE;
    }

    void connected(GIOStream* stream) {
        connectionOut_ = false;
        if (ended_) {
            if (stream) closeStream(stream);
            return endSoon();
        }
        if (!stream || !G_IS_SOCKET_CONNECTION(stream)) {
            if (stream) closeStream(stream);
            return finish(RegistryListeners::Outcome::Unanswered);
        }
        stream_ = stream;
        socket_ = g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream));
        g_socket_set_blocking(socket_, FALSE);
        readable_ =
            attach(g_socket_create_source(socket_, G_IO_IN, nullptr), G_SOURCE_FUNC(onReadable));
        // The socket's own credentials tell who is asking (a NUL first, as
        // the protocol wants); no mechanism that reads a file is ever used.
        const std::string uid = std::to_string(getuid());
        send(std::string(1, '\0') + "AUTH EXTERNAL " + hex(uid) + "\r\n");
    }

    // All it ever sends (a few lines and two calls, under a kilobyte) fits an
    // empty socket buffer at once: a socket that takes less is broken.
    void send(const std::string& bytes) {
        const gssize sent = g_socket_send(socket_, bytes.data(), bytes.size(), nullptr, nullptr);
        if (sent != static_cast<gssize>(bytes.size()))
            finish(RegistryListeners::Outcome::Unanswered);
    }

    void receive() {
        buffer_.resize(kReadChunk);
        GError* error = nullptr;
        const gssize got =
            g_socket_receive(socket_, buffer_.data(), buffer_.size(), nullptr, &error);
        if (got < 0) {
            const bool later = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
            g_error_free(error);
            if (!later) finish(RegistryListeners::Outcome::Unanswered);
            return;
        }
        if (got == 0) return finish(RegistryListeners::Outcome::Unanswered);  // the bus hung up
        heard(std::string_view(buffer_).substr(0, static_cast<std::size_t>(got)));
    }

    void heard(std::string_view bytes) {
        if (authenticated_) return replyBytes(bytes);
        authLines_.append(bytes);
        for (;;) {
            const std::size_t end = authLines_.find("\r\n");
            if (end == std::string::npos) {
                if (authLines_.size() > kMaxAuthLine)
                    finish(RegistryListeners::Outcome::Unanswered);
                return;
            }
            const std::string line = authLines_.substr(0, end);
            authLines_.erase(0, end + 2);
            if (!authAnswered(line) || ended_) return;
            if (authenticated_) {
                const std::string rest = std::move(authLines_);
                authLines_.clear();
                if (!rest.empty()) replyBytes(rest);
                return;
            }
        }
    }

    // Whether the authentication goes on.
    bool authAnswered(std::string_view line) {
        if (line.rfind("OK ", 0) == 0) {
            authenticated_ = true;
            send("BEGIN\r\n" +
                 methodCallMessage(kHelloSerial, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", "Hello") +
                 methodCallMessage(kCallSerial, "org.a11y.atspi.Registry",
                                   "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                                   "GetRegisteredEvents"));
            return true;
        }
        if (line.rfind("REJECTED", 0) == 0 && !anonymousTried_ && offers(line, "ANONYMOUS")) {
            anonymousTried_ = true;
            send("AUTH ANONYMOUS " + hex("reader presence") + "\r\n");
            return true;
        }
        finish(RegistryListeners::Outcome::Unanswered);
        return false;
    }

    void replyBytes(std::string_view bytes) {
        switch (reply_.feed(bytes)) {
            case RegistryReplyStream::State::Answered:
                return finish(RegistryListeners::Outcome::Answered);
            case RegistryReplyStream::State::Unanswered:
                return finish(RegistryListeners::Outcome::Unanswered);
            case RegistryReplyStream::State::Reading:
                return;
        }
    }

    // Only what it needs of each entry: a name is made for the readers
    // named, no more.
    void tally(const ListedListener& listener) {
        if (!hearsFocusMoves(listener.event)) return;
        const auto& named = answer_.readers;
        if (std::find(named.begin(), named.end(), listener.busName) != named.end()) return;
        const std::string name(listener.busName);
        if (answer_.readers.size() < question_.readersWanted && listener.busNameWhole &&
            g_dbus_is_name(name.c_str())) {
            answer_.readers.push_back(name);
        } else {
            answer_.othersListen = true;
        }
    }

    // The outcome is known: the socket is closed at once, and the read ends
    // once its connection attempt, if still out, has come back too.
    void finish(RegistryListeners::Outcome outcome) {
        if (ended_) return;
        ended_ = true;
        answer_.outcome = outcome;
        if (outcome != RegistryListeners::Outcome::Answered) {
            answer_.readers.clear();
            answer_.othersListen = false;
        }
        endSource(stopped_);
        endSource(deadline_);
        endSource(readable_);
        if (stream_) {
            closeStream(stream_);
            stream_ = nullptr;
            socket_ = nullptr;
        }
        if (connectionOut_) {
            g_cancellable_cancel(connecting_);
            return;
        }
        endSoon();
    }

    // From a source of its own, so that no caller still on the stack outlives
    // the read.
    void endSoon() {
        GSource* idle = g_idle_source_new();
        g_source_set_callback(idle, onEnd, this, nullptr);
        g_source_attach(idle, context_);
        g_source_unref(idle);
    }
    static gboolean onEnd(gpointer data) {
        auto* read = static_cast<Read*>(data);
        const auto done = std::move(read->done_);
        const RegistryListeners answer = std::move(read->answer_);
        delete read;
        done(answer);
        return G_SOURCE_REMOVE;
    }

    static void closeStream(GIOStream* stream) {
        g_io_stream_close(stream, nullptr, nullptr);
        g_object_unref(stream);
    }

    static void endSource(GSource*& source) {
        if (!source) return;
        g_source_destroy(source);
        g_source_unref(source);
        source = nullptr;
    }

    const RegistryListenersQuestion question_;
    std::function<void(const RegistryListeners&)> done_;
    GMainContext* const context_;
    GCancellable* const connecting_;
    RegistryReplyStream reply_;
    RegistryListeners answer_;

    bool connectionOut_ = true;
    bool ended_ = false;
    GSource* stopped_ = nullptr;
    GSource* deadline_ = nullptr;
    GIOStream* stream_ = nullptr;
    GSocket* socket_ = nullptr;  // the stream's
    GSource* readable_ = nullptr;
    std::string buffer_;     // what a receive takes
    std::string authLines_;  // the authentication's, not yet read
    bool authenticated_ = false;
    bool anonymousTried_ = false;
};

}  // namespace

void readRegistryListeners(RegistryListenersQuestion question, GCancellable* cancellable,
                           std::function<void(const RegistryListeners&)> done) {
    new Read(std::move(question), cancellable, std::move(done));
}

}  // namespace platform
