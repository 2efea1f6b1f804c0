#include "platform/real/atspi_reader_presence.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>

namespace platform {

namespace {

constexpr const char* kService = "org.a11y.Bus";
constexpr const char* kObject = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kProperty = "ScreenReaderEnabled";
// A bus that takes longer than this to answer one read is read again only
// when the service comes back or says the property changed.
constexpr int kCallMs = 5000;

}  // namespace

// Lives on the worker thread from its start to its end; the program's thread
// only cancels it and asks its loop to quit.
struct AtspiReaderPresence::Watch {
    explicit Watch(std::string busAddress)
        : address(std::move(busAddress)),
          context(g_main_context_new()),
          loop(g_main_loop_new(context, FALSE)),
          cancellable(g_cancellable_new()) {}
    ~Watch() {
        g_object_unref(cancellable);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void run();
    void stop();

    const std::string address;
    std::atomic<bool> running{false};
    GMainContext* const context;
    GMainLoop* const loop;
    GCancellable* const cancellable;
    GDBusConnection* connection = nullptr;
    guint nameWatch = 0;
    guint subscription = 0;
};

namespace {

using Watch = AtspiReaderPresence::Watch;

void onValue(GObject* source, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (!reply) {
        watch->running.store(false);
        return;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    watch->running.store(g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                         g_variant_get_boolean(value));
    g_variant_unref(value);
    g_variant_unref(reply);
}

void readValue(Watch* watch) {
    // NO_AUTO_START: asking must not start the accessibility bus for a
    // desktop that has none.
    g_dbus_connection_call(watch->connection, kService, kObject, "org.freedesktop.DBus.Properties",
                           "Get", g_variant_new("(ss)", kStatus, kProperty), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallMs, watch->cancellable, onValue,
                           watch);
}

void onServiceAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    readValue(static_cast<Watch*>(data));
}

void onServiceVanished(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<Watch*>(data)->running.store(false);
}

// PropertiesChanged (s a{sv} as): the new value, or only word that it changed.
void onPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
    auto* watch = static_cast<Watch*>(data);
    GVariant* changed = nullptr;
    const gchar** invalidated = nullptr;
    g_variant_get(parameters, "(&s@a{sv}^a&s)", nullptr, &changed, &invalidated);
    gboolean value = FALSE;
    if (g_variant_lookup(changed, kProperty, "b", &value)) {
        watch->running.store(value);
    } else if (invalidated && g_strv_contains(invalidated, kProperty)) {
        readValue(watch);
    }
    g_variant_unref(changed);
    g_free(invalidated);
}

void onConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    watch->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (!watch->connection) {
        // No bus: nothing will ever answer.
        g_main_loop_quit(watch->loop);
        return;
    }
    watch->subscription = g_dbus_connection_signal_subscribe(
        watch->connection, kService, "org.freedesktop.DBus.Properties", "PropertiesChanged",
        kObject, kStatus, G_DBUS_SIGNAL_FLAGS_NONE, onPropertiesChanged, watch, nullptr);
    // The service is read as it appears, at once when it is there already.
    watch->nameWatch =
        g_bus_watch_name_on_connection(watch->connection, kService, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       onServiceAppeared, onServiceVanished, watch, nullptr);
}

gboolean quitLoop(gpointer data) {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
}

}  // namespace

void Watch::run() {
    g_main_context_push_thread_default(context);
    if (!address.empty()) {
        g_dbus_connection_new_for_address(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable, onConnected, this);
        g_main_loop_run(loop);
    }
    if (nameWatch != 0) g_bus_unwatch_name(nameWatch);
    if (subscription != 0) g_dbus_connection_signal_unsubscribe(connection, subscription);
    if (connection) g_object_unref(connection);
    g_main_context_pop_thread_default(context);
}

// From the program's thread. The quit is a source of the worker's context,
// so it also ends a loop that has not started running yet.
void Watch::stop() {
    g_cancellable_cancel(cancellable);
    GSource* quit = g_idle_source_new();
    g_source_set_callback(quit, quitLoop, loop, nullptr);
    g_source_attach(quit, context);
    g_source_unref(quit);
}

AtspiReaderPresence::AtspiReaderPresence(const std::string& busAddress)
    : watch_(std::make_unique<Watch>(busAddress)),
      worker_([watch = watch_.get()] { watch->run(); }) {}

bool AtspiReaderPresence::running() const {
    return watch_->running.load();
}

AtspiReaderPresence::~AtspiReaderPresence() {
    watch_->stop();
    worker_.join();
}

std::string sessionBusAddress() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (given && *given) return given;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return "";
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return "";
    return "unix:path=" + socket;
}

}  // namespace platform
