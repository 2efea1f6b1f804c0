// One read of the registry's listeners against a scripted bus on a socket of
// the test's own: how the bus authenticates (the socket's credentials, the
// anonymous fallback, never a keyring file), what it answers (the listeners
// named, passed over, or too many; an answer cut short), and a read
// cancelled or out of time, its socket closed either way.
#include "platform/real/registry_listeners_read.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/real/registry_reply_stream.h"
#include "tests/support/child_process.h"

using platform::RegistryListeners;
using Outcome = RegistryListeners::Outcome;
using std::chrono::milliseconds;

namespace {

// What the bus says to each line of the client's authentication, and what it
// sends once the client's two calls are in.
struct Script {
    const char* toExternal;   // reply to AUTH EXTERNAL
    const char* toAnonymous;  // reply to AUTH ANONYMOUS
    std::string answer;       // sent after the calls; "" for none
    // Closes the connection right after the answer is written, so a shortened answer ends in a
    // hang-up instead of a wait for more bytes.
    bool hangUpAfter = false;
};

// One client at a time, on a thread of its own; records what it was sent.
class ScriptedBus {
  public:
    // The socket is bound and listening before the constructor returns, so a client may connect at
    // once: it waits in the backlog until the thread accepts it.
    ScriptedBus(const std::string& path, Script script)
        : address_("unix:path=" + path), script_(std::move(script)) {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        // Copies at most one byte less than the array holds, so the zeroed struct keeps the path
        // terminated.
        path.copy(where.sun_path, sizeof where.sun_path - 1);
        bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where);
        listen(listener_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    // The shutdown wakes a thread still waiting in accept4, which then fails and lets serve()
    // return. The join comes before any member is destroyed, since the thread uses them until its
    // end.
    ~ScriptedBus() {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    const std::string& address() const { return address_; }
    // Returns a copy made under the lock, because the bus's thread may still be appending.
    std::string heard() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return heard_;
    }
    // Whether the client closed its end (or was hung up on), given the bus's
    // thread a moment to notice.
    bool clientGoneSoon() const {
        // Waits up to 400 × 5 ms = 2 s. The flag is atomic, so it is polled without the mutex.
        for (int i = 0; i < 400 && !clientGone_; ++i) std::this_thread::sleep_for(milliseconds(5));
        return clientGone_;
    }

  private:
    void serve() {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        // The bus does not parse the two calls. It builds the same messages and adds up their
        // sizes to know how many bytes must arrive before it answers.
        const std::size_t calls =
            platform::methodCallMessage(1, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "Hello")
                .size() +
            platform::methodCallMessage(2, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                        "org.a11y.atspi.Registry", "GetRegisteredEvents")
                .size();
        std::string lines;
        // npos while authentication is still going on; any other value means BEGIN has been seen
        // and what follows is binary messages.
        std::size_t afterBegin = std::string::npos;
        bool answered = false;
        char buffer[4096];
        pollfd watched{client, POLLIN, 0};
        // Ten seconds of silence end the loop, so the thread can be joined even if a client never
        // closes its end.
        while (poll(&watched, 1, 10000) > 0) {
            const ssize_t got = read(client, buffer, sizeof buffer);
            // The loop goes on reading after the answer has been sent, because a read of 0 bytes
            // is how the client's close is noticed.
            if (got <= 0) break;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                heard_.append(buffer, static_cast<std::size_t>(got));
            }
            lines.append(buffer, static_cast<std::size_t>(got));
            if (afterBegin == std::string::npos) {
                // One read may bring several lines or part of one. Whole lines are taken off the
                // front, and an unfinished one stays in the buffer for the next read.
                for (std::size_t end; (end = lines.find("\r\n")) != std::string::npos;) {
                    const std::string line = lines.substr(0, end);
                    lines.erase(0, end + 2);
                    // Searches within the line, not at its start, because the first line has a
                    // zero byte before AUTH. The bare AUTH test must come last, as it matches the
                    // other two as well; a line without AUTH, such as BEGIN, gets no reply.
                    const char* reply =
                        line.find("AUTH EXTERNAL") != std::string::npos    ? script_.toExternal
                        : line.find("AUTH ANONYMOUS") != std::string::npos ? script_.toAnonymous
                        : line.find("AUTH") != std::string::npos           ? "ERROR\r\n"
                                                                           : nullptr;
                    if (reply) (void)!write(client, reply, strlen(reply));
                    if (line == "BEGIN") {
                        afterBegin = 0;
                        // Stops splitting here: bytes after BEGIN belong to the calls, must stay
                        // in the buffer to be counted, and could hold a line ending by chance.
                        break;
                    }
                }
            }
            // The buffer is not emptied after the calls, so its size stays large enough; the flag
            // keeps later bytes from setting off a second answer.
            if (afterBegin != std::string::npos && !answered && lines.size() >= calls) {
                answered = true;
                if (!script_.answer.empty())
                    (void)!write(client, script_.answer.data(), script_.answer.size());
                if (script_.hangUpAfter) break;
            }
        }
        close(client);
        clientGone_ = true;
    }

    std::string address_;
    Script script_;
    int listener_ = -1;
    mutable std::mutex mutex_;
    std::string heard_;
    std::atomic<bool> clientGone_{false};
    std::thread thread_;
};

// Lets GDBus marshal the registry's reply, so the bytes do not depend on the code under test. The
// message takes over the floating body, and the blob is copied by size because it contains zero
// bytes.
std::string answerBytes(const std::vector<std::pair<const char*, const char*>>& entries) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    for (const auto& [name, event] : entries) g_variant_builder_add(&builder, "(ss)", name, event);
    GDBusMessage* reply = g_dbus_message_new();
    g_dbus_message_set_message_type(reply, G_DBUS_MESSAGE_TYPE_METHOD_RETURN);
    // Matches the serial of the GetRegisteredEvents call, which is 2. Hello, serial 1, gets no
    // reply from this bus.
    g_dbus_message_set_reply_serial(reply, 2);
    g_dbus_message_set_serial(reply, 3);
    g_dbus_message_set_body(reply, g_variant_new("(a(ss))", &builder));
    gsize size = 0;
    guchar* blob = g_dbus_message_to_blob(reply, &size, G_DBUS_CAPABILITY_FLAGS_NONE, nullptr);
    std::string bytes(reinterpret_cast<const char*>(blob), size);
    g_free(blob);
    g_object_unref(reply);
    return bytes;
}

// A read on a main context of the test's own, iterated until it is done.
struct ReadResult {
    bool done = false;
    RegistryListeners answer;
};

ReadResult readAt(const std::string& address, milliseconds bound = milliseconds(5000),
                  milliseconds cancelAfter = {}) {
    GMainContext* context = g_main_context_new();
    // GIO delivers asynchronous results to the context that is the thread's default when the work
    // starts, so this must come before the read is begun.
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    ReadResult result;
    // The 2 is the most readers to be named; the test with three listeners relies on it.
    platform::readRegistryListeners({address, 2, bound}, cancellable,
                                    [&](const RegistryListeners& answer) {
                                        result.done = true;
                                        result.answer = answer;
                                    });
    const auto begun = std::chrono::steady_clock::now();
    // Longer than the default bound of 5 s, so a read that misses its own deadline comes back with
    // done still false instead of hanging the test.
    while (!result.done && std::chrono::steady_clock::now() - begun < milliseconds(10000)) {
        // A cancelAfter of zero means never. Cancelling again on later turns has no effect.
        if (cancelAfter.count() && std::chrono::steady_clock::now() - begun >= cancelAfter)
            g_cancellable_cancel(cancellable);
        // Does not block, so the deadline and the cancel time are checked about every millisecond
        // even when no event arrives.
        g_main_context_iteration(context, FALSE);
        std::this_thread::sleep_for(milliseconds(1));
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return result;
}

constexpr const char* kOk = "OK 0123456789abcdef0123456789abcdef\r\n";

TEST(RegistryListenersRead, AuthenticatesByTheSocketOrAnonymouslyNeverByAKeyring) {
    struct Case {
        const char* what;
        Script script;
        Outcome outcome;
        bool triesAnonymous;
    };
    const std::string reader = answerBytes({{":1.5", "Object:StateChanged:Focused"}});
    // Where ANONYMOUS is not offered, the bus would still accept it and answer, so a read that
    // tried it anyway would show up as Answered.
    const Case cases[] = {
        {"credentials taken", {kOk, "REJECTED\r\n", reader}, Outcome::Answered, false},
        {"anonymous offered",
         {"REJECTED EXTERNAL ANONYMOUS\r\n", kOk, reader},
         Outcome::Answered,
         true},
        {"only a keyring",
         {"REJECTED DBUS_COOKIE_SHA1\r\n", kOk, reader},
         Outcome::Unanswered,
         false},
        {"anonymous refused too",
         {"REJECTED ANONYMOUS\r\n", "REJECTED ANONYMOUS\r\n", reader},
         Outcome::Unanswered,
         true},
        {"an error", {"ERROR\r\n", kOk, reader}, Outcome::Unanswered, false},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        ScriptedBus bus(folder.file("bus"), c.script);
        const ReadResult read = readAt(bus.address());
        ASSERT_TRUE(read.done) << c.what;
        EXPECT_EQ(read.answer.outcome, c.outcome) << c.what;
        const std::string heard = bus.heard();
        // With position 0, rfind is a test for a prefix. The zero byte the client sends first is
        // built as a string of length 1, since a literal would end at it.
        EXPECT_EQ(heard.rfind(std::string(1, '\0') + "AUTH EXTERNAL ", 0), 0u) << c.what;
        EXPECT_EQ(heard.find("AUTH ANONYMOUS") != std::string::npos, c.triesAnonymous) << c.what;
        EXPECT_EQ(heard.find("DBUS_COOKIE_SHA1"), std::string::npos) << c.what;
        if (c.outcome == Outcome::Answered) {
            EXPECT_EQ(read.answer.readers, std::vector<std::string>{":1.5"}) << c.what;
        } else {
            EXPECT_TRUE(bus.clientGoneSoon()) << c.what << ": the read's socket stayed open";
        }
    }
}

TEST(RegistryListenersRead, NamesTheListenersForFocusMovesUpToTheNumberAsked) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> entries;
        std::vector<std::string> readers;
        // Expected othersListen: some listener for focus moves is not among the readers.
        bool others;
    };
    // A client listed twice for matching events is named once. With three clients for Focus::, the
    // first two fill the limit and the third only sets othersListen, as does a name that is no
    // valid bus name. Listeners for unrelated events leave it false.
    const Case cases[] = {
        {"none", {}, {}, false},
        {"other events only", {{":1.5", "Window:Activate:"}, {":1.6", "Mouse:Abs:"}}, {}, false},
        {"each once",
         {{":1.5", "Focus::"}, {":1.5", "Object:TextCaretMoved:"}, {":1.6", "Object::"}},
         {":1.5", ":1.6"},
         false},
        {"more than asked",
         {{":1.5", "Focus::"}, {":1.6", "Focus::"}, {":1.7", "Focus::"}},
         {":1.5", ":1.6"},
         true},
        {"a name no client has", {{"not a name", "Focus::"}}, {}, true},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        ScriptedBus bus(folder.file("bus"), {kOk, kOk, answerBytes(c.entries)});
        const ReadResult read = readAt(bus.address());
        ASSERT_TRUE(read.done) << c.what;
        EXPECT_EQ(read.answer.outcome, Outcome::Answered) << c.what;
        EXPECT_EQ(read.answer.readers, c.readers) << c.what;
        EXPECT_EQ(read.answer.othersListen, c.others) << c.what;
        // The bus goes by byte count alone, so this checks that the right method was called.
        EXPECT_TRUE(bus.heard().find("GetRegisteredEvents") != std::string::npos) << c.what;
    }
}

// Cut short, out of time, or cancelled: no answer, and the socket closed
// before the read says so.
TEST(RegistryListenersRead, EndsWithoutAnAnswerAndClosesItsSocket) {
    const std::string full = answerBytes({{":1.5", "Focus::"}});
    struct Case {
        const char* what;
        Script script;
        milliseconds bound;
        milliseconds cancelAfter;
        Outcome outcome;
    };
    // Without its last 3 bytes the answer stops after "Focus", inside the event string. The name
    // :1.5 has arrived whole by then, yet must not be reported.
    const Case cases[] = {
        {"hung up mid-answer",
         {kOk, kOk, full.substr(0, full.size() - 3), true},
         milliseconds(5000),
         {},
         Outcome::Unanswered},
        {"never answers", {kOk, kOk, ""}, milliseconds(300), {}, Outcome::Unanswered},
        {"cancelled", {kOk, kOk, ""}, milliseconds(5000), milliseconds(100), Outcome::Cancelled},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        ScriptedBus bus(folder.file("bus"), c.script);
        const auto begun = std::chrono::steady_clock::now();
        const ReadResult read = readAt(bus.address(), c.bound, c.cancelAfter);
        ASSERT_TRUE(read.done) << c.what;
        // Below the 5 s bound of the hung-up and cancelled cases, so those must end by their own
        // cause and not by running out of time.
        EXPECT_LT(std::chrono::steady_clock::now() - begun, milliseconds(3000)) << c.what;
        EXPECT_EQ(read.answer.outcome, c.outcome) << c.what;
        EXPECT_TRUE(read.answer.readers.empty()) << c.what;
        EXPECT_TRUE(bus.clientGoneSoon()) << c.what << ": the read's socket stayed open";
    }
}

}  // namespace
