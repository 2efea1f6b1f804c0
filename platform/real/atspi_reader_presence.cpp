#include "platform/real/atspi_reader_presence.h"

#include <gio/gio.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/real/dbus_address.h"
#include "platform/real/focus_listeners.h"
#include "platform/real/merged_read.h"

namespace platform {

namespace {

constexpr const char* kBusService = "org.a11y.Bus";
constexpr const char* kBusObject = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kSwitch = "ScreenReaderEnabled";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRegistryObject = "/org/a11y/atspi/registry";
constexpr const char* kDaemon = "org.freedesktop.DBus";
constexpr const char* kDaemonObject = "/org/freedesktop/DBus";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// A read that takes longer than this counts as unanswered: "none runs".
constexpr int kCallMs = 5000;
// How long a stopped watch waits for its cancelled calls to hand back their
// connections. They come at once unless a bus never answers its greeting.
constexpr int kDrainMs = 1000;

constexpr auto kClientFlags = static_cast<GDBusConnectionFlags>(
    G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);

gboolean allowMechanism(GDBusAuthObserver*, const gchar* mechanism, gpointer) {
    return g_strcmp0(mechanism, "EXTERNAL") == 0 || g_strcmp0(mechanism, "ANONYMOUS") == 0;
}

// The socket's own credentials, or none. A bus offering only
// DBUS_COOKIE_SHA1 would have the client read a keyring file in the home
// folder, and a FIFO there would block the connection for ever.
GDBusAuthObserver* socketAuthentication() {
    GDBusAuthObserver* observer = g_dbus_auth_observer_new();
    g_signal_connect(observer, "allow-mechanism", G_CALLBACK(allowMechanism), nullptr);
    return observer;
}

}  // namespace

// Lives on the worker thread from its start to its end; the program's thread
// only reads the answer, cancels, and asks the loop to quit.
struct AtspiReaderPresence::Watch {
    explicit Watch(std::string busAddress)
        : address(std::move(busAddress)),
          context(g_main_context_new()),
          loop(g_main_loop_new(context, FALSE)),
          cancellable(g_cancellable_new()),
          authentication(socketAuthentication()),
          linkCancellable(g_cancellable_new()) {}
    ~Watch() {
        g_object_unref(linkCancellable);
        g_object_unref(authentication);
        g_object_unref(cancellable);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void run();
    void stop();

    // The session bus and the switch.
    void sessionConnected(GDBusConnection* connection);
    void readSwitch();
    void switchAnswered(GVariant* reply);
    void switchHeard(bool on);
    void serviceMoved(bool there);
    // The accessibility bus and its registry.
    void joinAccessibilityBus();
    void addressAnswered(GVariant* reply);
    void linked(GDBusConnection* connection);
    void readListeners();
    void listenersAnswered(GVariant* reply);
    void dropLink();

    void ask(GDBusConnection* connection, const char* service, const char* object,
             const char* interface, const char* method, GVariant* parameters, const char* replyType,
             GCancellable* cancelledBy, GAsyncReadyCallback answered);
    void closeAndRelease(GDBusConnection*& connection, std::vector<guint>& subscriptions);
    void closeAndRelease(GDBusConnection*& connection);
    void drain();
    // The first answer is in: whoever waits for it hears so.
    void settle();

    const std::string address;
    std::atomic<bool> switchOn{false};
    std::atomic<bool> listening{false};
    GMainContext* const context;
    GMainLoop* const loop;
    GCancellable* const cancellable;  // every call, until the watch stops
    GDBusAuthObserver* const authentication;
    // Calls and signals whose callbacks have not come yet: each holds a
    // connection, so a stop waits for them before the thread ends.
    int pending = 0;

    GDBusConnection* session = nullptr;
    std::vector<guint> sessionSubscriptions;
    gulong sessionClosedHandler = 0;
    MergedRead switchRead;
    bool addressAsked = false;

    // The accessibility bus: joined, or being joined, while the switch is on.
    GCancellable* linkCancellable;  // its calls and its join; renewed as it drops
    GDBusConnection* link = nullptr;
    std::vector<guint> linkSubscriptions;
    gulong closedHandler = 0;
    bool joining = false;
    MergedRead listenersRead;

    // Shared with the program's thread.
    std::mutex settledMutex;
    bool settled = false;
    std::function<void()> onSettled;
};

namespace {

using Watch = AtspiReaderPresence::Watch;

// A call cancelled by a stop, or by its link being dropped.
bool cancelled(GError* error) {
    return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

GVariant* finishCall(GObject* source, GAsyncResult* result, bool* wasCancelled) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    *wasCancelled = cancelled(error);
    if (error) g_error_free(error);
    return reply;
}

void onSwitchRead(GObject* source, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    --watch->pending;
    bool wasCancelled = false;
    GVariant* reply = finishCall(source, result, &wasCancelled);
    if (!wasCancelled) watch->switchAnswered(reply);
    if (reply) g_variant_unref(reply);
}

void onAddress(GObject* source, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    --watch->pending;
    bool wasCancelled = false;
    GVariant* reply = finishCall(source, result, &wasCancelled);
    watch->addressAsked = false;
    if (!wasCancelled) {
        watch->addressAnswered(reply);
    } else {
        watch->joinAccessibilityBus();  // a link dropped meanwhile may be wanted again
    }
    if (reply) g_variant_unref(reply);
}

void onListeners(GObject* source, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    --watch->pending;
    bool wasCancelled = false;
    GVariant* reply = finishCall(source, result, &wasCancelled);
    // An answer from a dropped link says nothing about the current one.
    if (!wasCancelled && G_DBUS_CONNECTION(source) == watch->link) watch->listenersAnswered(reply);
    if (reply) g_variant_unref(reply);
}

void onClosed(GObject*, GAsyncResult*, gpointer data) {
    --static_cast<Watch*>(data)->pending;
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
    if (g_variant_lookup(changed, kSwitch, "b", &value)) {
        watch->switchRead.markStale();
        watch->switchHeard(value);
    } else if (invalidated && g_strv_contains(invalidated, kSwitch)) {
        watch->readSwitch();
    }
    g_variant_unref(changed);
    g_free(invalidated);
}

// NameOwnerChanged (s s s) for the service: gone, come, or handed over.
void onServiceOwner(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) return;
    auto* watch = static_cast<Watch*>(data);
    const gchar* before = nullptr;
    const gchar* after = nullptr;
    g_variant_get(parameters, "(&s&s&s)", nullptr, &before, &after);
    if (*before) watch->serviceMoved(false);
    if (*after) watch->serviceMoved(true);
}

// Any word from the registry, or about its coming and going: its listeners
// are read again.
void onRegistryNews(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant*, gpointer data) {
    static_cast<Watch*>(data)->readListeners();
}

void onSessionClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    static_cast<Watch*>(data)->serviceMoved(false);
}

void onLinkClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    // The accessibility bus went: its service will say whether another comes.
    static_cast<Watch*>(data)->dropLink();
}

void onSessionConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    --watch->pending;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (!connection) {
        // No bus: nothing will ever answer.
        watch->settle();
        g_main_loop_quit(watch->loop);
        return;
    }
    if (g_cancellable_is_cancelled(watch->cancellable)) {
        watch->closeAndRelease(connection);
        return;
    }
    watch->sessionConnected(connection);
}

// The join's own cancellable comes with it, to tell a dropped join's answer.
struct Join {
    Watch* watch;
    GCancellable* cancellable;
};

void onLinked(GObject*, GAsyncResult* result, gpointer data) {
    auto* join = static_cast<Join*>(data);
    Watch* watch = join->watch;
    --watch->pending;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    const bool dropped = g_cancellable_is_cancelled(join->cancellable);
    g_object_unref(join->cancellable);
    delete join;
    if (!dropped) watch->joining = false;
    if (connection && dropped) {
        watch->closeAndRelease(connection);
    } else if (connection) {
        watch->linked(connection);
    } else if (!dropped) {
        watch->settle();  // the accessibility bus cannot be joined: none reads
    }
    // A join dropped while the switch came on again: join once more.
    if (dropped) watch->joinAccessibilityBus();
}

gboolean quitLoop(gpointer data) {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
}

gboolean drainEnded(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

guint subscribe(GDBusConnection* connection, const char* sender, const char* interface,
                const char* member, const char* object, const char* arg0,
                GDBusSignalCallback callback, Watch* watch) {
    return g_dbus_connection_signal_subscribe(connection, sender, interface, member, object, arg0,
                                              G_DBUS_SIGNAL_FLAGS_NONE, callback, watch, nullptr);
}

}  // namespace

// Every call is NO_AUTO_START: asking never starts a service that is not
// there (the accessibility bus, its registry). Its callback holds a
// connection until it comes, so a stop waits for it.
void Watch::ask(GDBusConnection* connection, const char* service, const char* object,
                const char* interface, const char* method, GVariant* parameters,
                const char* replyType, GCancellable* cancelledBy, GAsyncReadyCallback answered) {
    ++pending;
    g_dbus_connection_call(connection, service, object, interface, method, parameters,
                           G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallMs,
                           cancelledBy, answered, this);
}

void Watch::sessionConnected(GDBusConnection* connection) {
    session = connection;
    sessionClosedHandler = g_signal_connect(session, "closed", G_CALLBACK(onSessionClosed), this);
    sessionSubscriptions = {subscribe(session, kBusService, kProperties, "PropertiesChanged",
                                      kBusObject, kStatus, onPropertiesChanged, this),
                            subscribe(session, kDaemon, kDaemon, "NameOwnerChanged", kDaemonObject,
                                      kBusService, onServiceOwner, this)};
    readSwitch();  // an absent service answers at once
}

void Watch::readSwitch() {
    if (!session || !switchRead.wanted()) return;
    // An absent service is not started: no accessibility bus for a desktop
    // that has none.
    ask(session, kBusService, kBusObject, kProperties, "Get",
        g_variant_new("(ss)", kStatus, kSwitch), "(v)", cancellable, onSwitchRead);
}

void Watch::switchAnswered(GVariant* reply) {
    if (!switchRead.answered()) {
        readSwitch();
        return;
    }
    bool on = false;
    if (reply) {
        GVariant* value = nullptr;
        g_variant_get(reply, "(v)", &value);
        on = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
        g_variant_unref(value);
    }
    switchHeard(on);
}

void Watch::switchHeard(bool on) {
    switchOn.store(on);
    if (on) {
        joinAccessibilityBus();
    } else {
        settle();
    }
}

void Watch::serviceMoved(bool there) {
    if (there) {
        readSwitch();
        return;
    }
    switchRead.markStale();
    switchOn.store(false);
    dropLink();
}

void Watch::joinAccessibilityBus() {
    if (!session || !switchOn.load() || link || joining || addressAsked) return;
    addressAsked = true;
    ask(session, kBusService, kBusObject, kBusService, "GetAddress", nullptr, "(s)",
        linkCancellable, onAddress);
}

void Watch::addressAnswered(GVariant* reply) {
    const gchar* busAddress = nullptr;
    if (reply) g_variant_get(reply, "(&s)", &busAddress);
    // The switch went off meanwhile, or the bus is nowhere to be had.
    if (!switchOn.load() || !busAddress || !plainSocketAddress(busAddress) || link || joining) {
        if (!link && !joining) settle();
        return;
    }
    joining = true;
    ++pending;
    g_dbus_connection_new_for_address(busAddress, kClientFlags, authentication, linkCancellable,
                                      onLinked,
                                      new Join{this, G_CANCELLABLE(g_object_ref(linkCancellable))});
}

void Watch::linked(GDBusConnection* connection) {
    link = connection;
    listenersRead.reset();
    closedHandler = g_signal_connect(link, "closed", G_CALLBACK(onLinkClosed), this);
    linkSubscriptions = {subscribe(link, kRegistry, kRegistry, nullptr, kRegistryObject, nullptr,
                                   onRegistryNews, this),
                         subscribe(link, kDaemon, kDaemon, "NameOwnerChanged", kDaemonObject,
                                   kRegistry, onRegistryNews, this)};
    readListeners();  // an absent registry answers at once
}

void Watch::readListeners() {
    if (!link || !listenersRead.wanted()) return;
    // No registry means nobody registered; asking does not start one.
    ask(link, kRegistry, kRegistryObject, kRegistry, "GetRegisteredEvents", nullptr, "(a(ss))",
        linkCancellable, onListeners);
}

void Watch::listenersAnswered(GVariant* reply) {
    if (!listenersRead.answered()) {
        readListeners();
        return;
    }
    bool heard = false;
    if (reply) {
        GVariantIter* listeners = nullptr;
        g_variant_get(reply, "(a(ss))", &listeners);
        const gchar* event = nullptr;
        while (!heard && g_variant_iter_next(listeners, "(&s&s)", nullptr, &event))
            heard = hearsFocusMoves(event);
        g_variant_iter_free(listeners);
    }
    listening.store(heard);
    settle();
}

void Watch::dropLink() {
    listening.store(false);
    g_cancellable_cancel(linkCancellable);
    g_object_unref(linkCancellable);
    linkCancellable = g_cancellable_new();
    joining = false;
    listenersRead.reset();
    if (link) {
        g_signal_handler_disconnect(link, closedHandler);
        closeAndRelease(link, linkSubscriptions);
    }
}

void Watch::closeAndRelease(GDBusConnection*& connection, std::vector<guint>& subscriptions) {
    for (guint id : subscriptions) g_dbus_connection_signal_unsubscribe(connection, id);
    subscriptions.clear();
    closeAndRelease(connection);
}

void Watch::closeAndRelease(GDBusConnection*& connection) {
    // Closed at once, whoever still holds the connection: its socket goes.
    ++pending;
    g_dbus_connection_close(connection, nullptr, onClosed, this);
    g_object_unref(connection);
    connection = nullptr;
}

// After a stop: every cancelled call hands its connection back, within a
// bound, so no socket outlives the watch. A callback still out after it
// never runs: nothing iterates this context again.
void Watch::drain() {
    bool over = false;
    GSource* deadline = g_timeout_source_new(kDrainMs);
    g_source_set_callback(deadline, drainEnded, &over, nullptr);
    g_source_attach(deadline, context);
    while (pending > 0 && !over) g_main_context_iteration(context, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
    // Signals already queued for subscriptions that are gone.
    for (int i = 0; i < 10000 && g_main_context_iteration(context, FALSE); ++i) {
    }
}

void Watch::settle() {
    const std::lock_guard<std::mutex> lock(settledMutex);
    if (std::exchange(settled, true) || !onSettled) return;
    onSettled();
}

void Watch::run() {
    g_main_context_push_thread_default(context);
    if (plainSocketAddress(address.c_str())) {
        ++pending;
        g_dbus_connection_new_for_address(address.c_str(), kClientFlags, authentication,
                                          cancellable, onSessionConnected, this);
        g_main_loop_run(loop);
    }
    settle();  // stopped, or no bus to ask: the answer is "none"
    g_cancellable_cancel(cancellable);
    if (session) {
        g_signal_handler_disconnect(session, sessionClosedHandler);
        closeAndRelease(session, sessionSubscriptions);
    }
    dropLink();
    drain();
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
    return watch_->switchOn.load() && watch_->listening.load();
}

void AtspiReaderPresence::whenSettled(std::function<void()> handler) {
    const std::lock_guard<std::mutex> lock(watch_->settledMutex);
    watch_->onSettled = std::move(handler);
    if (watch_->settled && watch_->onSettled) watch_->onSettled();
}

AtspiReaderPresence::~AtspiReaderPresence() {
    watch_->stop();
    worker_.join();
}

}  // namespace platform
