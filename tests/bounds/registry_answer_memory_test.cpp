// The memory a presence watch takes for the AT-SPI registry's answer when a
// client of the accessibility bus has registered a million listeners: less
// than the answer's own size while it is read (read as it comes, it needs
// next to none; held whole, or parsed by a D-Bus library, it takes that size
// and more), and given back after it. Read from the process's own counts
// (its peak and its resident size), which no machine's speed changes; an
// executable of its own, so that its peak is this read's. The stand-in
// desktop runs in a child process, so that its own copy of the answer is
// not counted.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/real/atspi_reader_presence.h"
#include "tests/support/child_process.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using std::chrono::milliseconds;

#ifdef UNDER_ADDRESS_SANITIZER
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
constexpr guint kEntries = 1'000'000;
constexpr auto kClientFlags = static_cast<GDBusConnectionFlags>(
    G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);

// A line of /proc/self/status, in bytes.
std::size_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1)) << 10;
    }
    return 0;
}

struct PrivateBus {
    PrivateBus()
        : daemon({kDaemon, "--session", "--nofork", "--nopidfile", "--print-address=1"}),
          address(daemon.readLine(10000)) {}
    testsupport::ChildProcess daemon;
    std::string address;
};

struct StandIn {
    std::string accessibilityAddress;
    GVariant* answer = nullptr;
};

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    auto* standIn = static_cast<StandIn*>(data);
    GVariant* value = g_strcmp0(method, "GetAddress") == 0
                          ? g_variant_new("(s)", standIn->accessibilityAddress.c_str())
                      : g_strcmp0(method, "Get") == 0
                          ? g_variant_new("(v)", g_variant_new_boolean(TRUE))
                          : g_variant_ref(standIn->answer);
    g_dbus_method_invocation_return_value(invocation, value);
}

void serve(GDBusConnection* connection, const char* name, const char* object, const char* xml,
           StandIn* standIn) {
    static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    for (GDBusInterfaceInfo** interface = node->interfaces; *interface; ++interface)
        g_dbus_connection_register_object(connection, object, *interface, &vtable, standIn, nullptr,
                                          nullptr);
    g_dbus_node_info_unref(node);
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", name, 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr, nullptr);
    if (reply) g_variant_unref(reply);
}

// The child: the session bus's accessibility service (the switch on) and a
// registry listing a million listeners of one client, the last of them for
// focus moves. Tells `ready` once both are there.
[[noreturn]] void runStandIn(const std::string& session, const std::string& accessibility,
                             int ready) {
    GDBusConnection* sessionPeer = g_dbus_connection_new_for_address_sync(
        session.c_str(), kClientFlags, nullptr, nullptr, nullptr);
    GDBusConnection* registryPeer = g_dbus_connection_new_for_address_sync(
        accessibility.c_str(), kClientFlags, nullptr, nullptr, nullptr);
    if (!sessionPeer || !registryPeer) _exit(1);
    const char* client = g_dbus_connection_get_unique_name(registryPeer);
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ss)"));
    for (guint i = 0; i + 1 < kEntries; ++i)
        g_variant_builder_add(&builder, "(ss)", client, "Window:Activate:");
    g_variant_builder_add(&builder, "(ss)", client, "Object:StateChanged:Focused");
    StandIn standIn{accessibility, g_variant_ref_sink(g_variant_new("(a(ss))", &builder))};
    serve(sessionPeer, "org.a11y.Bus", "/org/a11y/bus",
          "<node><interface name='org.freedesktop.DBus.Properties'><method name='Get'>"
          "<arg direction='in' type='s'/><arg direction='in' type='s'/>"
          "<arg direction='out' type='v'/></method></interface>"
          "<interface name='org.a11y.Bus'><method name='GetAddress'>"
          "<arg direction='out' type='s'/></method></interface></node>",
          &standIn);
    serve(registryPeer, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
          "<node><interface name='org.a11y.atspi.Registry'><method name='GetRegisteredEvents'>"
          "<arg direction='out' type='a(ss)'/></method></interface></node>",
          &standIn);
    const auto size = static_cast<std::uint64_t>(g_variant_get_size(standIn.answer));
    if (write(ready, &size, sizeof size) != sizeof size) _exit(1);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    _exit(0);
}

TEST(RegistryAnswerMemory, AMillionListenersCostLessThanTheAnswerAndGoBack) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "the resident size under AddressSanitizer counts its shadow and quarantine";
    if (!std::filesystem::exists(kDaemon)) GTEST_SKIP() << "needs dbus-daemon";
    PrivateBus session;
    PrivateBus accessibility;
    ASSERT_FALSE(session.address.empty() || accessibility.address.empty());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forked before this process has any thread of its own.
    const pid_t standIn = fork();
    ASSERT_GE(standIn, 0);
    if (standIn == 0) {
        close(ready[0]);
        runStandIn(session.address, accessibility.address, ready[1]);
    }
    close(ready[1]);
    std::uint64_t answerSize = 0;
    const bool there = read(ready[0], &answerSize, sizeof answerSize) == sizeof answerSize;
    close(ready[0]);
    ASSERT_TRUE(there) << "the stand-in desktop did not start";

    const std::size_t before = statusBytes("VmRSS");
    std::size_t peak = 0;
    std::size_t after = 0;
    {
        // A slow machine gets its time: what is measured here is memory.
        platform::AtspiReaderPresence presence(session.address, "", milliseconds(0),
                                               milliseconds(30000));
        ASSERT_TRUE(presence.awaitFirstAnswer(milliseconds(30000)));
        EXPECT_TRUE(presence.running()) << "the focus listener at the end was not heard";
        peak = statusBytes("VmHWM");
        // Whatever was freed has had its time to go back.
        std::this_thread::sleep_for(milliseconds(1000));
        after = statusBytes("VmRSS");
    }
    kill(standIn, SIGKILL);
    waitpid(standIn, nullptr, 0);

    std::printf("answer %zu MB (serialized); resident before %zu MB, peak %zu MB, after %zu MB\n",
                static_cast<std::size_t>(answerSize >> 20), before >> 20, peak >> 20, after >> 20);
    // Measured: about a tenth of it. Parsing with GDBus takes nine times it,
    // with libdbus three.
    EXPECT_LT(peak - before, answerSize) << "the answer swelled the program";
    EXPECT_LT(after - std::min(after, before), answerSize / 4) << "the memory was kept";
}

}  // namespace
