// Whether a screen reader runs, read from a private session bus with the
// accessibility bus's own service on it (started with in-memory settings, so
// the user's are never read or written): no bus and no service are "none",
// the property is followed as it changes and as the service comes and goes,
// and asking never starts the service.
#include "platform/real/atspi_reader_presence.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/child_process.h"

using platform::AtspiReaderPresence;
using testsupport::ChildProcess;

namespace {

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";

// Polls, as the answer comes from another thread in its own time.
bool becomes(const AtspiReaderPresence& presence, bool expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (presence.running() != expected) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SessionBus : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDaemon) || !std::filesystem::exists(kLauncher)) {
            GTEST_SKIP() << "needs dbus-daemon and at-spi2-core";
        }
        daemon_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            kDaemon, "--session", "--nofork", "--nopidfile", "--print-address=1"});
        address_ = daemon_->readLine(10000);
        ASSERT_FALSE(address_.empty()) << "dbus-daemon did not start";
        GError* error = nullptr;
        client_ = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        ASSERT_NE(client_, nullptr) << error->message;
    }
    void TearDown() override {
        if (client_) g_object_unref(client_);
    }

    // The accessibility bus's service, as a desktop session starts it.
    std::unique_ptr<ChildProcess> startService(bool readerSwitchedOn) {
        auto service = std::make_unique<ChildProcess>(
            std::vector<std::string>{kLauncher,
                                     readerSwitchedOn ? "--screen-reader=1" : "--screen-reader=0"},
            std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + address_,
                                     "GSETTINGS_BACKEND=memory"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!serviceThere() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(serviceThere()) << "at-spi-bus-launcher did not start";
        return service;
    }

    bool serviceThere() {
        return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "NameHasOwner", g_variant_new("(s)", "org.a11y.Bus"), "(b)");
    }

    // As the desktop's screen-reader switch does.
    void switchReader(bool on) {
        call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
             g_variant_new("(ssv)", "org.a11y.Status", "ScreenReaderEnabled",
                           g_variant_new_boolean(on)),
             nullptr);
    }

    // A blocking call, fine in a test; the first boolean of the reply.
    bool call(const char* service, const char* object, const char* interface, const char* method,
              GVariant* parameters, const char* replyType) {
        GError* error = nullptr;
        GVariant* reply =
            g_dbus_connection_call_sync(client_, service, object, interface, method, parameters,
                                        replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                        G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, &error);
        if (!reply) {
            ADD_FAILURE() << method << ": " << error->message;
            g_error_free(error);
            return false;
        }
        gboolean value = FALSE;
        if (replyType) g_variant_get(reply, replyType, &value);
        g_variant_unref(reply);
        return value;
    }

    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
    GDBusConnection* client_ = nullptr;
};

TEST(ReaderPresenceWithoutBus, NoneRunsAndStopsAtOnce) {
    for (const char* address : {"", "disabled:", "unix:path=/nonexistent/bus"}) {
        const auto begun = std::chrono::steady_clock::now();
        {
            AtspiReaderPresence presence(address);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(presence.running()) << address;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(2)) << address;
    }
}

TEST_F(SessionBus, WithoutTheServiceNoneRunsAndNoneIsStarted) {
    AtspiReaderPresence presence(address_);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(presence.running());
    EXPECT_FALSE(serviceThere()) << "asking started the accessibility bus";
}

TEST_F(SessionBus, FollowsTheSwitchAndTheService) {
    auto service = startService(false);
    AtspiReaderPresence presence(address_);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(presence.running());

    switchReader(true);
    EXPECT_TRUE(becomes(presence, true));
    switchReader(false);
    EXPECT_TRUE(becomes(presence, false));
    switchReader(true);
    ASSERT_TRUE(becomes(presence, true));

    service->stop();  // the desktop session goes: nothing reads any more
    EXPECT_TRUE(becomes(presence, false));
    service = startService(true);
    EXPECT_TRUE(becomes(presence, true)) << "a service that comes back is read";
}

TEST_F(SessionBus, AReaderAlreadyOnIsReadAtStart) {
    auto service = startService(true);
    AtspiReaderPresence presence(address_);
    EXPECT_TRUE(becomes(presence, true));
}

}  // namespace
