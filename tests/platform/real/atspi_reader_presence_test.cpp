// Whether a screen reader runs, read from a private session bus. Against the
// accessibility bus's own service and registry (started with in-memory
// settings and a runtime folder of the test's own, so the user's are never
// read or written): the switch alone is not a reader, a client listening for
// focus moves is, followed as both come and go, and one that appears counts
// after its grace; asking never starts the service. Against stand-in
// services of the test's own: a flood of signals never has more than one
// read in flight, an answer slower than the signals is still heard, a reader
// that ends is gone before the registry says so, the given accessibility bus
// is the one watched. Against buses that never answer: a stop is prompt and
// leaves no socket open, but for the one GLib cannot release.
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

#include "platform/real/dbus_address.h"
#include "platform/real/focus_listeners.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"

using platform::AtspiReaderPresence;
using std::chrono::milliseconds;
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

// A presence at a session bus, with the accessibility bus its service gives;
// a reader that appears meanwhile counts after `grace` (none here, unless a
// test is about it).
struct Presence : AtspiReaderPresence {
    explicit Presence(const std::string& sessionBus, milliseconds grace = milliseconds(0),
                      const std::string& accessibilityBus = "",
                      milliseconds callBound = platform::kPresenceCallBound)
        : AtspiReaderPresence(sessionBus, accessibilityBus, grace, callBound) {}
};

// The first answer, as a program's start waits for it: what `running` says
// once the presence says it is in; none when it does not come. The test's own
// services are run meanwhile.
std::optional<bool> firstAnswer(AtspiReaderPresence& presence) {
    const bool came = eventually([&] { return presence.awaitFirstAnswer(milliseconds(0)); }, 5000);
    if (!came) return std::nullopt;
    return presence.running();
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
            Presence presence(address);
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
        // A part longer than any event's is none of them.
        {"object:state-changed-state-changed-state-changed:focused", false},
        {"object:state-changed:focused-focused-focused-focused-focused", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::hearsFocusMoves(c.event), c.hears) << c.event;
}

TEST_F(SessionBus, WithoutTheServiceNoneRunsAndNoneIsStarted) {
    Presence presence(bus_->address);
    EXPECT_EQ(firstAnswer(presence), std::optional<bool>(false));
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 500));
    EXPECT_FALSE(serviceThere()) << "asking started the accessibility bus";
}

TEST_F(SessionBus, TheSwitchAloneIsNoReaderNorIsAListenerForOtherEvents) {
    auto service = startService(true);
    Presence presence(bus_->address);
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
    Presence presence(bus_->address);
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
    Presence presence(bus_->address);
    EXPECT_EQ(firstAnswer(presence), std::optional<bool>(true))
        << "a start would say its greeting before the reader is known";
}

// A reader that appears while the program runs is not speaking yet: it
// counts once it has been listed for the grace time, and goes at once.
TEST_F(SessionBus, AReaderThatAppearsCountsAfterItsGrace) {
    auto service = startService(true);
    Presence presence(bus_->address, milliseconds(1500));
    ASSERT_EQ(firstAnswer(presence), std::optional<bool>(false));
    const auto listed = std::chrono::steady_clock::now();
    registerListener("object:state-changed:focused");
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 1000)) << "counted before its grace";
    EXPECT_TRUE(becomes(presence, true));
    EXPECT_GE(std::chrono::steady_clock::now() - listed, milliseconds(1500));
    dropListener();
    EXPECT_TRUE(becomes(presence, false));
    registerListener("focus:");  // back: a new start, a new grace
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 1000));
    EXPECT_TRUE(becomes(presence, true));
}

void countJoined(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                 GVariant* parameters, gpointer data) {
    const gchar* name = nullptr;
    const gchar* oldOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, nullptr);
    if (name[0] == ':' && oldOwner[0] == '\0') ++*static_cast<int*>(data);
}

// The installed registry announces every client that leaves the bus, as
// deregistering all it had, whether it had registered anything or not. On
// an idle desktop the watch reads nothing, and so opens no connections:
// each read's own connection, as it closes, is no news.
TEST_F(SessionBus, AnIdleDesktopCostsNoConnections) {
    for (const bool withReader : {true, false}) {
        auto service = startService(true);
        if (withReader) registerListener("object:state-changed:focused");
        registerListener("window:activate");
        Presence presence(bus_->address);
        ASSERT_EQ(firstAnswer(presence), std::optional<bool>(withReader));
        int joined = 0;
        const guint watch = g_dbus_connection_signal_subscribe(
            accessibilityBus(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
            "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, countJoined, &joined,
            nullptr);
        EXPECT_TRUE(holds([&] { return joined <= 2; }, 3000))
            << joined << " connections in 3 s, reader " << withReader;
        g_dbus_connection_signal_unsubscribe(accessibilityBus(), watch);
        dropListener();
    }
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
        if (departures_) g_dbus_connection_signal_unsubscribe(connection_, departures_);
        for (GDBusMethodInvocation* held : held_)
            g_dbus_method_invocation_return_dbus_error(held, "org.test.Gone", "gone");
        for (guint id : registrations_) g_dbus_connection_unregister_object(connection_, id);
    }

    // As the installed registry does: every client that leaves the bus is
    // announced as deregistering "" (all it had), whether it had registered
    // anything or not.
    void announceDepartures() {
        departures_ = g_dbus_connection_signal_subscribe(
            connection_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
            "/org/freedesktop/DBus", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onOwnerChanged, this,
            nullptr);
    }

    // How each method answers: a value now, or nullptr to hold the call.
    std::function<GVariant*(const std::string& method)> answer;
    std::map<std::string, int> calls;  // held or answered, by method

    int held() const { return static_cast<int>(held_.size()); }
    // Answers the oldest held call.
    void release(GVariant* value) {
        g_dbus_method_invocation_return_value(held_.front(), value);
        held_.erase(held_.begin());
        heldSince_.erase(heldSince_.begin());
    }
    // Answers the calls held for `age` or longer: a slow service.
    void releaseOlderThan(milliseconds age, const std::function<GVariant*()>& value) {
        while (!held_.empty() && std::chrono::steady_clock::now() - heldSince_.front() >= age)
            release(value());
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
            self->heldSince_.push_back(std::chrono::steady_clock::now());
        }
    }

    static void onOwnerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar*, GVariant* parameters, gpointer data) {
        const gchar* name = nullptr;
        const gchar* newOwner = nullptr;
        g_variant_get(parameters, "(&s&s&s)", &name, nullptr, &newOwner);
        if (name[0] != ':' || newOwner[0] != '\0') return;
        static_cast<StandIn*>(data)->emit(kRegistry, "EventListenerDeregistered",
                                          g_variant_new("(ss)", name, ""));
    }

    GDBusConnection* connection_;
    std::string object_;
    guint departures_ = 0;
    std::vector<guint> registrations_;
    std::vector<GDBusMethodInvocation*> held_;
    std::vector<std::chrono::steady_clock::time_point> heldSince_;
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

// The registry's answer: one client listening for `event` (none for
// nullptr). The client must be on the bus: one that is not counts as gone.
GVariant* listeners(const char* event, const char* client) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    if (event) g_variant_builder_add(&builder, "(ss)", client, event);
    return g_variant_new("(a(ss))", &builder);
}

constexpr const char* kFocus = "Object:StateChanged:Focused";

// EventListenerRegistered's arguments: a client at a made-up name listening
// for `event`.
GVariant* registered(const char* event) {
    return g_variant_new("(ss@as)", ":1.99", event, g_variant_new_strv(nullptr, 0));
}

// Holds the first read, floods signals that each say "read again", answers:
// one more read comes, and once the reads are answered no more. (A flood
// still being heard as the first answer comes may rightly ask for a third.)
void floodWhileAReadIsOut(StandIn& standIn, const std::string& read,
                          const std::function<void()>& signal, GDBusConnection* connection,
                          GVariant* firstAnswer, const std::function<GVariant*()>& laterAnswer) {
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
    EXPECT_TRUE(holds(
        [&] {
            if (standIn.held() > 1) return false;
            if (standIn.held() == 1) standIn.release(laterAnswer());
            return true;
        },
        1000))
        << "two reads out at once";
    EXPECT_LE(reads, 3) << "a read per signal";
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
        registry.announceDepartures();
        const char* reader = g_dbus_connection_get_unique_name(registryPeer);
        Presence presence(session.address);

        const char* invalidated[] = {"ScreenReaderEnabled", nullptr};
        floodWhileAReadIsOut(
            bus, "Get",
            [&] {
                bus.emit("org.freedesktop.DBus.Properties", "PropertiesChanged",
                         g_variant_new("(s@a{sv}^as)", "org.a11y.Status",
                                       g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0),
                                       invalidated));
            },
            sessionPeer, switchValue(false), [] { return switchValue(true); });
        const int switchReads = bus.calls["Get"];
        floodWhileAReadIsOut(
            registry, "GetRegisteredEvents",
            [&] { registry.emit(kRegistry, "EventListenerRegistered", registered(kFocus)); },
            registryPeer, listeners("Window:Activate:", reader),
            [&] { return listeners("Focus::", reader); });
        EXPECT_TRUE(becomes(presence, true));
        EXPECT_EQ(bus.calls["Get"], switchReads) << "the registry's signals read the switch";
        EXPECT_EQ(bus.calls["GetAddress"], 1);
    }
    g_object_unref(registryPeer);
    g_object_unref(sessionPeer);
}

// A desktop of stand-ins: the session bus's accessibility service says the
// switch is on and gives the address of an accessibility bus, whose registry
// answers as each test says.
class StandInDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDaemon)) GTEST_SKIP() << "needs dbus-daemon";
        session_ = std::make_unique<PrivateBus>();
        accessibility_ = std::make_unique<PrivateBus>();
        ASSERT_FALSE(session_->address.empty() || accessibility_->address.empty());
        sessionPeer_ = connect(session_->address);
        registryPeer_ = connect(accessibility_->address);
        ASSERT_TRUE(sessionPeer_ && registryPeer_);
        service_ =
            std::make_unique<StandIn>(sessionPeer_, "org.a11y.Bus", "/org/a11y/bus", kBusXml);
        service_->answer = [this](const std::string& method) -> GVariant* {
            if (method == "GetAddress")
                return g_variant_new("(s)", accessibility_->address.c_str());
            return switchValue(true);
        };
        registry_ =
            std::make_unique<StandIn>(registryPeer_, kRegistry, kRegistryObject, kRegistryXml);
        registry_->announceDepartures();
    }
    void TearDown() override {
        registry_.reset();
        service_.reset();
        if (registryPeer_) g_object_unref(registryPeer_);
        if (sessionPeer_) g_object_unref(sessionPeer_);
    }

    // A client of the accessibility bus listening for `event`.
    GVariant* aReader(const char* event) {
        return listeners(event, g_dbus_connection_get_unique_name(registryPeer_));
    }

    // News that can change the verdict: a focus listener registered.
    void registryNews() {
        registry_->emit(kRegistry, "EventListenerRegistered", registered(kFocus));
    }

    std::unique_ptr<PrivateBus> session_;
    std::unique_ptr<PrivateBus> accessibility_;
    GDBusConnection* sessionPeer_ = nullptr;
    GDBusConnection* registryPeer_ = nullptr;
    std::unique_ptr<StandIn> service_;
    std::unique_ptr<StandIn> registry_;
};

// A registry that takes 300 ms to answer while signals come every 200 ms:
// each answer is still heard, and a reader it always lists runs throughout.
TEST_F(StandInDesktop, AnswersSlowerThanTheSignalsAreHeard) {
    registry_->answer = nullptr;  // every read held, then answered late
    Presence presence(session_->address);
    const auto begun = std::chrono::steady_clock::now();
    auto nextSignal = begun;
    bool settled = false;
    int samples = 0;
    int running = 0;
    while (std::chrono::steady_clock::now() - begun < milliseconds(3000)) {
        if (std::chrono::steady_clock::now() >= nextSignal) {
            registryNews();
            nextSignal += milliseconds(200);
        }
        registry_->releaseOlderThan(milliseconds(300),
                                    [&] { return aReader("Object:StateChanged:Focused"); });
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (settled) {
            ++samples;
            running += presence.running() ? 1 : 0;
        } else {
            settled = presence.awaitFirstAnswer(milliseconds(0));
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_TRUE(settled) << "no first answer while the signals came";
    EXPECT_GT(samples, 0);
    EXPECT_EQ(running, samples) << "the reader counted in " << running << " of " << samples;
    EXPECT_GT(registry_->calls["GetRegisteredEvents"], 3) << "the signals were not read";
}

// Only news that can change the verdict is read: a focus listener
// registered or deregistered. A listener for other events, or a client
// leaving that was never listed (each read's own connection among them), is
// none; an idle desktop is not read at all.
TEST_F(StandInDesktop, OnlyNewsThatCanChangeTheVerdictIsRead) {
    registry_->answer = [&](const std::string&) { return aReader(kFocus); };
    Presence presence(session_->address);
    ASSERT_EQ(firstAnswer(presence), std::optional<bool>(true));
    const int& reads = registry_->calls["GetRegisteredEvents"];
    EXPECT_TRUE(holds([&] { return reads == 1; }, 2000)) << "idle, read " << reads << " times";

    struct Case {
        const char* news;
        std::function<void()> send;
        bool read;
    };
    const Case cases[] = {
        {"other events registered",
         [&] { registry_->emit(kRegistry, "EventListenerRegistered", registered("Window:")); },
         false},
        {"other events deregistered",
         [&] {
             registry_->emit(kRegistry, "EventListenerDeregistered",
                             g_variant_new("(ss)", ":1.99", "Window:Activate:"));
         },
         false},
        {"a client that never listened left",
         [&] {
             GDBusConnection* passing = connect(accessibility_->address);
             g_dbus_connection_close_sync(passing, nullptr, nullptr);
             g_object_unref(passing);
         },
         false},
        {"focus listener registered", [&] { registryNews(); }, true},
        {"focus listener deregistered",
         [&] {
             registry_->emit(kRegistry, "EventListenerDeregistered",
                             g_variant_new("(ss)", ":1.99", kFocus));
         },
         true},
    };
    for (const Case& c : cases) {
        const int before = reads;
        c.send();
        if (c.read) EXPECT_TRUE(eventually([&] { return reads == before + 1; })) << c.news;
        EXPECT_TRUE(holds([&] { return reads == before + (c.read ? 1 : 0); }, 500))
            << c.news << ": " << reads - before << " reads";
    }
    EXPECT_TRUE(presence.running());
}

// However the news comes, the reads keep a floor between them.
TEST_F(StandInDesktop, ReadsHaveAFloorWhateverTheNews) {
    registry_->answer = [&](const std::string&) { return aReader(kFocus); };
    Presence presence(session_->address);
    ASSERT_EQ(firstAnswer(presence), std::optional<bool>(true));
    const auto begun = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - begun < milliseconds(2000)) {
        registryNews();
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(milliseconds(1));
    }
    const auto spent = std::chrono::steady_clock::now() - begun;
    const int reads = registry_->calls["GetRegisteredEvents"];
    EXPECT_LE(reads, 2 + spent / platform::kPresenceReadFloor) << "reads in 2 s of news";
    EXPECT_GE(reads, 2) << "the news was not read";
    EXPECT_TRUE(presence.running());
}

// A registry that lists more focus listeners than are followed, under names
// no client holds: each followed name is seen gone at once, and the registry
// is asked who the others are, which names the same ones again. However
// long that goes on, the reads keep their floor.
TEST_F(StandInDesktop, NamesNoClientHoldsAreReadNoFasterThanTheFloor) {
    registry_->answer = [&](const std::string&) {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
        for (int i = 0; i < 20; ++i) {
            const std::string name = ":9." + std::to_string(i);
            g_variant_builder_add(&builder, "(ss)", name.c_str(), kFocus);
        }
        return g_variant_new("(a(ss))", &builder);
    };
    Presence presence(session_->address);
    ASSERT_TRUE(firstAnswer(presence).has_value());
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_TRUE(holds([] { return true; }, 2000));
    const auto spent = std::chrono::steady_clock::now() - begun;
    const int reads = registry_->calls["GetRegisteredEvents"];
    EXPECT_LE(reads, 2 + spent / platform::kPresenceReadFloor) << "reads in 2 s";
}

// A read that passes its bound tells nothing: the last verdict holds, the
// read is asked again after a pause, and a reader listed before and after
// is no newcomer (its grace here would outlast the test). As much for the
// switch as for the registry.
TEST_F(StandInDesktop, AnUnansweredReadKeepsTheVerdict) {
    struct Case {
        const char* method;
        StandIn* standIn;
        std::function<void()> news;
    };
    const char* invalidated[] = {"ScreenReaderEnabled", nullptr};
    const Case cases[] = {
        {"GetRegisteredEvents", registry_.get(), [&] { registryNews(); }},
        {"Get", service_.get(),
         [&] {
             service_->emit("org.freedesktop.DBus.Properties", "PropertiesChanged",
                            g_variant_new("(s@a{sv}^as)", "org.a11y.Status",
                                          g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0),
                                          invalidated));
         }},
    };
    for (const Case& c : cases) {
        int& calls = c.standIn->calls[c.method];
        calls = 0;
        int unanswered = 0;  // the next read to hold
        registry_->answer = [&](const std::string&) -> GVariant* {
            if (c.standIn == registry_.get() && unanswered-- == 1) return nullptr;
            return aReader(kFocus);
        };
        service_->answer = [&](const std::string& method) -> GVariant* {
            if (method == "GetAddress")
                return g_variant_new("(s)", accessibility_->address.c_str());
            if (c.standIn == service_.get() && unanswered-- == 1) return nullptr;
            return switchValue(true);
        };
        Presence presence(session_->address, std::chrono::minutes(1), "", milliseconds(300));
        ASSERT_EQ(firstAnswer(presence), std::optional<bool>(true)) << c.method;
        unanswered = 1;
        c.news();
        bool dropped = false;
        EXPECT_TRUE(eventually([&] {
            dropped = dropped || !presence.running();
            return calls >= 3;
        })) << c.method
            << ": the unanswered read was not asked again";
        EXPECT_FALSE(dropped) << c.method << ": the reader counted as gone";
        EXPECT_TRUE(holds([&] { return presence.running(); }, 500)) << c.method;
    }
}

// A reader that ends is gone at once, before the registry has said so (here
// it never does): its own bus name is followed.
TEST_F(StandInDesktop, AReaderWhoseConnectionEndsIsGoneAtOnce) {
    GDBusConnection* reader = connect(accessibility_->address);
    ASSERT_NE(reader, nullptr);
    const std::string name = g_dbus_connection_get_unique_name(reader);
    registry_->answer = [&](const std::string&) {
        return listeners("Object:StateChanged:Focused", name.c_str());
    };
    Presence presence(session_->address);
    EXPECT_EQ(firstAnswer(presence), std::optional<bool>(true));
    g_dbus_connection_close_sync(reader, nullptr, nullptr);
    g_object_unref(reader);
    EXPECT_TRUE(becomes(presence, false)) << "a reader that ended still counts";
    EXPECT_TRUE(holds([&] { return !presence.running(); }, 300));
}

// The accessibility bus given by AT_SPI_BUS_ADDRESS is the one a screen
// reader reads the program on: its registry is asked, the service's is not.
TEST_F(StandInDesktop, TheGivenAccessibilityBusIsTheOneWatched) {
    PrivateBus given;
    ASSERT_FALSE(given.address.empty());
    GDBusConnection* givenPeer = connect(given.address);
    ASSERT_NE(givenPeer, nullptr);
    {
        StandIn givenRegistry(givenPeer, kRegistry, kRegistryObject, kRegistryXml);
        givenRegistry.answer = [&](const std::string&) {
            return listeners("Focus::", g_dbus_connection_get_unique_name(givenPeer));
        };
        registry_->answer = [&](const std::string&) { return aReader(nullptr); };

        Presence onTheServicesBus(session_->address);
        EXPECT_EQ(firstAnswer(onTheServicesBus), std::optional<bool>(false));
        Presence onTheGivenBus(session_->address, milliseconds(0), given.address);
        EXPECT_EQ(firstAnswer(onTheGivenBus), std::optional<bool>(true));
        EXPECT_EQ(service_->calls["GetAddress"], 1) << "the given bus was asked for";
        // The same address rules: a given address that would start something is none.
        Presence spawning(session_->address, milliseconds(0), "unixexec:path=/bin/true");
        EXPECT_EQ(firstAnswer(spawning), std::optional<bool>(false));
    }
    g_object_unref(givenPeer);

    struct Case {
        std::optional<std::string> variable;
        std::string address;
    };
    const Case cases[] = {{std::nullopt, ""}, {"", ""}, {"unix:path=/a11y", "unix:path=/a11y"}};
    for (const Case& c : cases) {
        const testsupport::ScopedEnv set("AT_SPI_BUS_ADDRESS", c.variable);
        EXPECT_EQ(platform::givenAccessibilityBusAddress(), c.address);
    }
}

// A bus that greets a client as dbus-daemon does (the bare AUTH probe
// rejected with the mechanisms it takes, AUTH EXTERNAL agreed) and then never
// answers the client's first call, its Hello: a connection stays "being made"
// for as long as the client waits. Or one that offers only the cookie
// mechanism, whose client would read a keyring file.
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
    std::atomic<int> hellos{0};  // clients that reached their first call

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
    // Answers the authentication; what follows BEGIN is the client's Hello,
    // never answered. A client gone is closed, so its socket is not counted
    // as the client's.
    void answerAuth(pollfd& client) {
        char buffer[4096];
        const ssize_t got = read(client.fd, buffer, sizeof buffer);
        if (got <= 0) {
            close(client.fd);
            begun_.erase(client.fd);
            client.fd = -1;
            ++hangUps;
            return;
        }
        std::string lines(buffer, static_cast<std::size_t>(got));
        if (begun_.count(client.fd)) {
            if (begun_[client.fd]++ == 0) ++hellos;
            return;
        }
        std::string reply;
        if (cookieOnly_ && lines.find("AUTH DBUS_COOKIE_SHA1") != std::string::npos) {
            cookieTried = true;
            reply += "DATA 637478203120616263646566\r\n";  // "ctx 1 abcdef"
        } else if (cookieOnly_ && lines.find("AUTH") != std::string::npos) {
            reply += "REJECTED DBUS_COOKIE_SHA1\r\n";
        } else if (lines.find("AUTH EXTERNAL") != std::string::npos) {
            reply += "OK 0123456789abcdef0123456789abcdef\r\n";
        } else if (lines.find("AUTH") != std::string::npos) {
            reply += "REJECTED EXTERNAL\r\n";
        }
        if (lines.find("NEGOTIATE_UNIX_FD") != std::string::npos) reply += "AGREE_UNIX_FD\r\n";
        const std::size_t begin = lines.find("BEGIN\r\n");
        if (begin != std::string::npos) {
            begun_[client.fd] = 0;
            if (lines.size() > begin + 7 && begun_[client.fd]++ == 0) ++hellos;
        }
        if (!reply.empty()) (void)!write(client.fd, reply.data(), reply.size());
    }

    std::string address_;
    bool cookieOnly_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::vector<pollfd> fds_;   // the wake pipe, the listener, then clients
    std::map<int, int> begun_;  // clients past BEGIN: what they sent since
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

// A connection still authenticating, or made: the stop is prompt and closes it.
TEST(ReaderPresenceStop, PromptAndLeavesNoSocketWhileStillConnecting) {
    if (!std::filesystem::exists(kDaemon)) GTEST_SKIP() << "needs dbus-daemon";
    testsupport::SilentServer silent;
    PrivateBus real;
    ASSERT_FALSE(real.address.empty());
    const std::string addresses[] = {"tcp:host=127.0.0.1,port=" + std::to_string(silent.port()),
                                     real.address};
    const int before = openSockets();
    for (const std::string& address : addresses) {
        for (int i = 0; i < 20; ++i) {
            const auto begun = std::chrono::steady_clock::now();
            {
                Presence presence(address);
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 5 * 5));
            }
            EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(1500))
                << address;
        }
        EXPECT_TRUE(eventually([&] { return openSockets() == before; }, 2000))
            << address << ": " << openSockets() - before << " sockets left open";
    }
}

// What a stop cannot release: GLib greets a bus without a cancellable, so a
// connection whose bus never answers its Hello outlives the stop (both ends
// of that one socket are this process's here). The stop still ends within
// its bound.
TEST(ReaderPresenceStop, ABusThatNeverAnswersItsGreetingHoldsOneSocketAtMost) {
    TempDir folder;
    MuteBus mute(folder.file("mute"));
    const int before = openSockets();
    auto presence = std::make_unique<Presence>(mute.address());
    ASSERT_TRUE(eventually([&] { return mute.hellos == 1; })) << "the greeting was never sent";
    const auto begun = std::chrono::steady_clock::now();
    presence.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(1500));
    EXPECT_LE(openSockets() - before, 2);
}

// Registry traffic at its heaviest (every signal read at once) when the stop
// comes: every socket of the watch is closed.
TEST_F(StandInDesktop, AStopInHeavyTrafficClosesEverySocket) {
    registry_->answer = [&](const std::string&) { return aReader("Focus::"); };
    const int before = openSockets();
    for (int run = 0; run < 5; ++run) {
        Presence presence(session_->address);
        ASSERT_EQ(firstAnswer(presence), std::optional<bool>(true));
        for (int i = 0; i < 200; ++i) {
            registryNews();
            if (i % 10 == 0) {
                while (g_main_context_iteration(nullptr, FALSE)) {
                }
            }
        }
    }
    // (A socket of an earlier test's may still be closing as it begins.)
    EXPECT_TRUE(eventually([&] { return openSockets() <= before; }, 2000))
        << openSockets() - before << " sockets left open";
}

// The keyring file could be a FIFO, whose open() blocks for ever.
TEST(ReaderPresenceAuthentication, NeverReadsAKeyringFile) {
    TempDir folder;
    MuteBus cookieOnly(folder.file("cookie"), true);
    {
        Presence presence(cookieOnly.address());
        EXPECT_TRUE(eventually([&] { return cookieOnly.hangUps == 1 || cookieOnly.cookieTried; }));
        EXPECT_FALSE(cookieOnly.cookieTried);
        EXPECT_FALSE(presence.running());
    }
}

}  // namespace
