// Whether a screen reader runs, read from a private session bus. Against the
// accessibility bus's own service and registry (started with in-memory
// settings and a runtime folder of the test's own, so the user's are never
// read or written): the switch alone is not a reader, a client listening for
// focus moves is, followed as both come and go; asking never starts the
// service. Against stand-in services of the test's own: a flood of signals
// never has more than one read in flight. Against buses that never answer:
// a stop is prompt and leaves no socket open.
#include "platform/real/atspi_reader_presence.h"

#include <dirent.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/real/focus_listeners.h"
#include "tests/support/child_process.h"

using platform::AtspiReaderPresence;
using testsupport::ChildProcess;
using testsupport::TempDir;

namespace {

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRegistryObject = "/org/a11y/atspi/registry";
constexpr auto kClientFlags = static_cast<GDBusConnectionFlags>(
    G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);

// Waits for a condition, running the test's own D-Bus services meanwhile (on
// the default main context), as answers come from other threads in their
// own time.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A condition that must keep holding for a while (a negative answer has no
// moment to wait for).
bool holds(const std::function<bool()>& condition, int forMs) {
    return !eventually([&] { return !condition(); }, forMs);
}

bool becomes(const AtspiReaderPresence& presence, bool expected) {
    return eventually([&] { return presence.running() == expected; });
}

// The first answer, as a program's start waits for it: what `running` says
// at the moment the presence tells it is settled; none when it never does.
std::optional<bool> firstAnswer(AtspiReaderPresence& presence) {
    std::atomic<int> answer{-1};
    presence.whenSettled([&] { answer.store(presence.running() ? 1 : 0); });
    const bool came = eventually([&] { return answer.load() != -1; }, 5000);
    presence.whenSettled(nullptr);
    if (!came) return std::nullopt;
    return answer.load() == 1;
}

GDBusConnection* connect(const std::string& address) {
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(), kClientFlags, nullptr, nullptr, &error);
    if (!connection) {
        ADD_FAILURE() << address << ": " << error->message;
        g_error_free(error);
    }
    return connection;
}

// A blocking call, fine in a test; its reply, or nullptr (a failure noted).
GVariant* call(GDBusConnection* connection, const char* service, const char* object,
               const char* interface, const char* method, GVariant* parameters,
               const char* replyType, GDBusCallFlags flags = G_DBUS_CALL_FLAGS_NO_AUTO_START) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection, service, object, interface, method, parameters,
        replyType ? G_VARIANT_TYPE(replyType) : nullptr, flags, 5000, nullptr, &error);
    if (!reply) {
        ADD_FAILURE() << method << ": " << error->message;
        g_error_free(error);
    }
    return reply;
}

bool firstBoolean(GVariant* reply) {
    gboolean value = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &value);
        g_variant_unref(reply);
    }
    return value;
}

bool nameHasOwner(GDBusConnection* connection, const char* name) {
    return firstBoolean(call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                             "(b)"));
}

// A private dbus-daemon, gone with the object.
struct PrivateBus {
    PrivateBus()
        : daemon({kDaemon, "--session", "--nofork", "--nopidfile", "--print-address=1"}),
          address(daemon.readLine(10000)) {}
    ChildProcess daemon;
    std::string address;
};

class SessionBus : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDaemon) || !std::filesystem::exists(kLauncher)) {
            GTEST_SKIP() << "needs dbus-daemon and at-spi2-core";
        }
        bus_ = std::make_unique<PrivateBus>();
        ASSERT_FALSE(bus_->address.empty()) << "dbus-daemon did not start";
        client_ = connect(bus_->address);
        ASSERT_NE(client_, nullptr);
    }
    void TearDown() override {
        dropListener();
        if (client_) g_object_unref(client_);
    }

    // The accessibility bus's service, as a desktop session starts it; its
    // bus socket in the test's own runtime folder.
    std::unique_ptr<ChildProcess> startService(bool readerSwitchedOn) {
        auto service = std::make_unique<ChildProcess>(
            std::vector<std::string>{kLauncher,
                                     readerSwitchedOn ? "--screen-reader=1" : "--screen-reader=0"},
            std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + bus_->address,
                                     "GSETTINGS_BACKEND=memory",
                                     "XDG_RUNTIME_DIR=" + runtime_.path()});
        EXPECT_TRUE(eventually([&] { return serviceThere(); }))
            << "at-spi-bus-launcher did not start";
        return service;
    }

    bool serviceThere() { return nameHasOwner(client_, "org.a11y.Bus"); }

    // As the desktop's screen-reader switch does.
    void switchReader(bool on) {
        GVariant* reply =
            call(client_, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                 g_variant_new("(ssv)", "org.a11y.Status", "ScreenReaderEnabled",
                               g_variant_new_boolean(on)),
                 nullptr);
        if (reply) g_variant_unref(reply);
    }

    // An assistive client on the accessibility bus, registered with its
    // registry for `event` (which starts the registry, as a client does).
    void registerListener(const char* event) {
        GVariant* reply =
            call(accessibilityBus(), kRegistry, kRegistryObject, kRegistry, "RegisterEvent",
                 g_variant_new("(s@ass)", event, g_variant_new_strv(nullptr, 0), ""), nullptr,
                 G_DBUS_CALL_FLAGS_NONE);
        if (reply) g_variant_unref(reply);
    }

    // The client's connection to the accessibility bus (made as needed).
    GDBusConnection* accessibilityBus() {
        if (!listener_) {
            GVariant* reply = call(client_, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                   "GetAddress", nullptr, "(s)");
            if (!reply) return nullptr;
            const gchar* address = nullptr;
            g_variant_get(reply, "(&s)", &address);
            listener_ = connect(address);
            g_variant_unref(reply);
        }
        return listener_;
    }

    // The client goes: the registry forgets its listeners with its name.
    void dropListener() {
        if (!listener_) return;
        g_dbus_connection_close_sync(listener_, nullptr, nullptr);
        g_object_unref(listener_);
        listener_ = nullptr;
    }

    std::unique_ptr<PrivateBus> bus_;
    TempDir runtime_;
    GDBusConnection* client_ = nullptr;
    GDBusConnection* listener_ = nullptr;
};

TEST(ReaderPresenceWithoutBus, NoneRunsAndStopsAtOnce) {
    for (const char* address : {"", "disabled:", "unix:path=/nonexistent/bus",
                                "unixexec:path=/bin/true", "autolaunch:"}) {
        const auto begun = std::chrono::steady_clock::now();
        {
            AtspiReaderPresence presence(address);
            EXPECT_EQ(firstAnswer(presence), std::optional<bool>(false)) << address;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2)) << address;
    }
}

TEST(ReaderPresenceEvents, ListenersForFocusOrCaretMovesCount) {
    struct Case {
        const char* event;
        bool hears;
    };
    const Case cases[] = {
        // As the registry lists them.
        {"Object:StateChanged:Focused", true},
        {"Object:TextCaretMoved:", true},
        {"Focus::", true},
        {"Object:StateChanged:", true},
        {"Object::", true},
        {"", true},
        {"Object:StateChanged:Selected", false},
        {"Window:Activate:", false},
        {"Mouse:Button:", false},
        {"Document:LoadComplete:", false},
        {"Object:ChildrenChanged:Add", false},
        // As clients name them.
        {"object:state-changed:focused", true},
        {"object:text-caret-moved", true},
        {"focus:", true},
        {"object:", true},
        {"object:state-changed", true},
        {"object:state-changed:showing", false},
        {"window:", false},
        {"objects:", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::hearsFocusMoves(c.event), c.hears) << c.event;
}

TEST_F(SessionBus, WithoutTheServiceNoneRunsAndNoneIsStarted) {
    AtspiReaderPresence presence(bus_->address);
    EXPECT_EQ(firstAnswer(presence), std::optional<bool>(false));
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 500));
    EXPECT_FALSE(serviceThere()) << "asking started the accessibility bus";
}

TEST_F(SessionBus, TheSwitchAloneIsNoReaderNorIsAListenerForOtherEvents) {
    auto service = startService(true);
    AtspiReaderPresence presence(bus_->address);
    EXPECT_EQ(firstAnswer(presence), std::optional<bool>(false));
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 500));
    EXPECT_FALSE(nameHasOwner(accessibilityBus(), kRegistry)) << "asking started the registry";
    registerListener("window:activate");
    registerListener("object:state-changed:selected");
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 500));
    registerListener("object:text-caret-moved");
    EXPECT_TRUE(becomes(presence, true)) << "the watch did not follow the registry";
}

TEST_F(SessionBus, FollowsTheSwitchAndAListenerThatComesAndGoes) {
    auto service = startService(false);
    AtspiReaderPresence presence(bus_->address);
    switchReader(true);
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 300));

    registerListener("object:state-changed:focused");
    EXPECT_TRUE(becomes(presence, true));
    dropListener();  // the reader crashed, or was stopped
    EXPECT_TRUE(becomes(presence, false));
    registerListener("focus:");
    EXPECT_TRUE(becomes(presence, true)) << "a reader that comes back is heard";

    switchReader(false);
    EXPECT_TRUE(becomes(presence, false)) << "a client without the switch is no reader";
    switchReader(true);
    ASSERT_TRUE(becomes(presence, true));

    service->stop();  // the desktop session goes: nothing reads any more
    EXPECT_TRUE(becomes(presence, false));
    dropListener();
    service = startService(true);
    registerListener("object:");
    EXPECT_TRUE(becomes(presence, true)) << "a service that comes back is read";
}

TEST_F(SessionBus, AReaderAlreadyThereIsReadAtStart) {
    auto service = startService(true);
    registerListener("object:state-changed:focused");
    AtspiReaderPresence presence(bus_->address);
    EXPECT_EQ(firstAnswer(presence), std::optional<bool>(true))
        << "a start would say its greeting before the reader is known";
}

// Stand-ins for the accessibility bus's service and its registry, on the
// test's own connections: every read they are sent is counted and held
// until the test answers it.
class StandIn {
  public:
    StandIn(GDBusConnection* connection, const char* name, const char* object, const char* xml)
        : connection_(connection), object_(object) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
        for (GDBusInterfaceInfo** interface = node->interfaces; *interface; ++interface) {
            registrations_.push_back(g_dbus_connection_register_object(
                connection, object, *interface, &vtable, this, nullptr, nullptr));
        }
        g_dbus_node_info_unref(node);
        GVariant* reply = call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "RequestName",
                               g_variant_new("(su)", name, 4u /* do not queue */), "(u)");
        if (reply) g_variant_unref(reply);
    }
    ~StandIn() {
        for (GDBusMethodInvocation* held : held_)
            g_dbus_method_invocation_return_dbus_error(held, "org.test.Gone", "gone");
        for (guint id : registrations_) g_dbus_connection_unregister_object(connection_, id);
    }

    // How each method answers: a value now, or nullptr to hold the call.
    std::function<GVariant*(const std::string& method)> answer;
    std::map<std::string, int> calls;  // held or answered, by method

    int held() const { return static_cast<int>(held_.size()); }
    // Answers the oldest held call.
    void release(GVariant* value) {
        g_dbus_method_invocation_return_value(held_.front(), value);
        held_.erase(held_.begin());
    }
    void emit(const char* interface, const char* signal, GVariant* parameters) {
        g_dbus_connection_emit_signal(connection_, nullptr, object_.c_str(), interface, signal,
                                      parameters, nullptr);
    }

  private:
    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* method, GVariant*, GDBusMethodInvocation* invocation,
                       gpointer data) {
        auto* self = static_cast<StandIn*>(data);
        ++self->calls[method];
        GVariant* value = self->answer ? self->answer(method) : nullptr;
        if (value) {
            g_dbus_method_invocation_return_value(invocation, value);
        } else {
            self->held_.push_back(invocation);
        }
    }

    GDBusConnection* connection_;
    std::string object_;
    std::vector<guint> registrations_;
    std::vector<GDBusMethodInvocation*> held_;
};

constexpr const char* kBusXml =
    "<node><interface name='org.freedesktop.DBus.Properties'>"
    "<method name='Get'><arg direction='in' type='s'/><arg direction='in' type='s'/>"
    "<arg direction='out' type='v'/></method></interface>"
    "<interface name='org.a11y.Bus'><method name='GetAddress'>"
    "<arg direction='out' type='s'/></method></interface></node>";
constexpr const char* kRegistryXml =
    "<node><interface name='org.a11y.atspi.Registry'><method name='GetRegisteredEvents'>"
    "<arg direction='out' type='a(ss)'/></method></interface></node>";

GVariant* switchValue(bool on) {
    return g_variant_new("(v)", g_variant_new_boolean(on));
}

GVariant* listeners(const char* event) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    if (event) g_variant_builder_add(&builder, "(ss)", ":1.99", event);
    return g_variant_new("(a(ss))", &builder);
}

// Holds the first read, floods signals that each say "read again", answers:
// exactly one more read comes, and no more after it is answered.
void floodWhileAReadIsOut(StandIn& standIn, const std::string& read,
                          const std::function<void()>& signal, GDBusConnection* connection,
                          GVariant* firstAnswer, GVariant* secondAnswer) {
    int& reads = standIn.calls[read];
    ASSERT_TRUE(eventually([&] { return standIn.held() == 1; })) << "no first " << read;
    // Enough to tell one read from a read a signal, and sent well within the
    // held read's time-out even on a loaded machine under the sanitizers: a
    // read that times out is rightly asked again.
    for (int i = 0; i < 2000; ++i) signal();
    g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    EXPECT_TRUE(holds([&] { return reads == 1; }, 300)) << "reads while one was out: " << reads;
    standIn.release(firstAnswer);
    ASSERT_TRUE(eventually([&] { return standIn.held() == 1; })) << "the flood was not read";
    EXPECT_EQ(reads, 2);
    standIn.release(secondAnswer);
    EXPECT_TRUE(holds([&] { return reads == 2; }, 300)) << "a read per signal: " << reads;
}

TEST(ReaderPresenceFlood, OneReadInFlightWhateverTheSignals) {
    if (!std::filesystem::exists(kDaemon)) GTEST_SKIP() << "needs dbus-daemon";
    PrivateBus session;
    PrivateBus accessibility;
    ASSERT_FALSE(session.address.empty() || accessibility.address.empty());
    GDBusConnection* sessionPeer = connect(session.address);
    GDBusConnection* registryPeer = connect(accessibility.address);
    ASSERT_TRUE(sessionPeer && registryPeer);
    {
        StandIn bus(sessionPeer, "org.a11y.Bus", "/org/a11y/bus", kBusXml);
        bus.answer = [&](const std::string& method) -> GVariant* {
            if (method == "GetAddress") return g_variant_new("(s)", accessibility.address.c_str());
            return nullptr;
        };
        StandIn registry(registryPeer, kRegistry, kRegistryObject, kRegistryXml);
        AtspiReaderPresence presence(session.address);

        const char* invalidated[] = {"ScreenReaderEnabled", nullptr};
        floodWhileAReadIsOut(
            bus, "Get",
            [&] {
                bus.emit("org.freedesktop.DBus.Properties", "PropertiesChanged",
                         g_variant_new("(s@a{sv}^as)", "org.a11y.Status",
                                       g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0),
                                       invalidated));
            },
            sessionPeer, switchValue(false), switchValue(true));
        floodWhileAReadIsOut(
            registry, "GetRegisteredEvents",
            [&] {
                registry.emit(kRegistry, "EventListenerRegistered",
                              g_variant_new("(ss@as)", ":1.99", "Window:Activate",
                                            g_variant_new_strv(nullptr, 0)));
            },
            registryPeer, listeners("Window:Activate:"), listeners("Focus::"));
        EXPECT_TRUE(becomes(presence, true));
        EXPECT_EQ(bus.calls["Get"], 2) << "the registry's signals read the switch";
        EXPECT_EQ(bus.calls["GetAddress"], 1);
    }
    g_object_unref(registryPeer);
    g_object_unref(sessionPeer);
}

// A bus that greets a client, agrees to its authentication and then never
// answers its first call: a connection stays "being made" for as long as the
// client waits. Or one that offers only the cookie mechanism, whose client
// would read a keyring file.
class MuteBus {
  public:
    explicit MuteBus(const std::string& path, bool cookieOnly = false)
        : address_("unix:path=" + path), cookieOnly_(cookieOnly) {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        path.copy(where.sun_path, sizeof where.sun_path - 1);
        bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where);
        listen(listener_, 64);
        if (pipe(wake_) != 0) ADD_FAILURE() << "pipe";
        thread_ = std::thread([this] { serve(); });
    }
    ~MuteBus() {
        (void)!write(wake_[1], "x", 1);
        thread_.join();
        for (std::size_t i = 2; i < fds_.size(); ++i) {
            if (fds_[i].fd >= 0) close(fds_[i].fd);
        }
        close(listener_);
        close(wake_[0]);
        close(wake_[1]);
    }
    const std::string& address() const { return address_; }
    std::atomic<bool> cookieTried{false};
    std::atomic<int> hangUps{0};

  private:
    void serve() {
        fds_ = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        while (poll(fds_.data(), fds_.size(), -1) > 0 && !(fds_[0].revents & POLLIN)) {
            for (std::size_t i = 2; i < fds_.size(); ++i) {
                if (fds_[i].revents & (POLLIN | POLLHUP)) answerAuth(fds_[i]);
            }
            if (fds_[1].revents & POLLIN) {
                const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0) fds_.push_back({client, POLLIN, 0});
            }
        }
    }
    // Agrees to every line of the authentication; what follows is ignored.
    // A client gone is closed, so its socket is not counted as the client's.
    void answerAuth(pollfd& client) {
        char buffer[4096];
        const ssize_t got = read(client.fd, buffer, sizeof buffer);
        if (got <= 0) {
            close(client.fd);
            client.fd = -1;
            ++hangUps;
            return;
        }
        const std::string lines(buffer, static_cast<std::size_t>(got));
        std::string reply;
        if (cookieOnly_ && lines.find("AUTH DBUS_COOKIE_SHA1") != std::string::npos) {
            cookieTried = true;
            reply += "DATA 637478203120616263646566\r\n";  // "ctx 1 abcdef"
        } else if (cookieOnly_ && lines.find("AUTH") != std::string::npos) {
            reply += "REJECTED DBUS_COOKIE_SHA1\r\n";
        } else if (lines.find("AUTH") != std::string::npos) {
            reply += "OK 0123456789abcdef0123456789abcdef\r\n";
        }
        if (lines.find("NEGOTIATE_UNIX_FD") != std::string::npos) reply += "AGREE_UNIX_FD\r\n";
        if (!reply.empty()) (void)!write(client.fd, reply.data(), reply.size());
    }

    std::string address_;
    bool cookieOnly_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::vector<pollfd> fds_;  // the wake pipe, the listener, then clients
    std::thread thread_;
};

int openSockets() {
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    for (dirent* entry; (entry = readdir(fds)) != nullptr;) {
        char target[64] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
            std::string(target).rfind("socket:", 0) == 0)
            ++count;
    }
    closedir(fds);
    return count;
}

TEST(ReaderPresenceStop, PromptAndLeavesNoSocketWhileStillConnecting) {
    if (!std::filesystem::exists(kDaemon)) GTEST_SKIP() << "needs dbus-daemon";
    TempDir folder;
    MuteBus mute(folder.file("mute"));
    testsupport::SilentServer silent;
    PrivateBus real;
    ASSERT_FALSE(real.address.empty());
    const std::string addresses[] = {
        mute.address(), "tcp:host=127.0.0.1,port=" + std::to_string(silent.port()), real.address};
    const int before = openSockets();
    for (const std::string& address : addresses) {
        for (int i = 0; i < 20; ++i) {
            const auto begun = std::chrono::steady_clock::now();
            {
                AtspiReaderPresence presence(address);
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 5 * 5));
            }
            EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(1500))
                << address;
        }
        EXPECT_TRUE(eventually([&] { return openSockets() == before; }, 2000))
            << address << ": " << openSockets() - before << " sockets left open";
    }
}

// The keyring file could be a FIFO, whose open() blocks for ever.
TEST(ReaderPresenceAuthentication, NeverReadsAKeyringFile) {
    TempDir folder;
    MuteBus cookieOnly(folder.file("cookie"), true);
    {
        AtspiReaderPresence presence(cookieOnly.address());
        EXPECT_TRUE(eventually([&] { return cookieOnly.hangUps == 1 || cookieOnly.cookieTried; }));
        EXPECT_FALSE(cookieOnly.cookieTried);
        EXPECT_FALSE(presence.running());
    }
}

}  // namespace
