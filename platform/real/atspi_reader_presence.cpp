#include "platform/real/atspi_reader_presence.h"

#include <gio/gio.h>

#include <atomic>
#include <future>
#include <utility>

#include "platform/real/dbus_address.h"
#include "platform/real/focus_listeners.h"
#include "platform/real/followed_readers.h"
#include "platform/real/paced_read.h"
#include "platform/real/reader_grace.h"
#include "platform/real/registry_listeners_read.h"

namespace platform {

using std::chrono::milliseconds;

namespace {

constexpr const char* kBusService = "org.a11y.Bus";
constexpr const char* kBusObject = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";
constexpr const char* kSwitch = "ScreenReaderEnabled";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRegistryObject = "/org/a11y/atspi/registry";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// How long a stopped watch waits for the callbacks GLib still owes it.
// They come at once, but for a bus that never answers its greeting.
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
// only reads the answer, waits for the first one, and stops it.
//
// What a stop releases, and what it cannot: every call is cancelled, every
// subscription and name watch dropped and every connection closed; the
// thread then iterates its context until each callback GLib still owes it
// has come (a cancelled call's, a close's, a dropped subscription's or
// watch's), so that nothing queued there holds a connection. A connection
// still being made is cancelled too, and its authentication gives up at
// once. But once authenticated, GLib greets the bus (Hello) without a
// cancellable and waits for the answer on a thread of its own, for its
// default 25 s: a bus that never answers its greeting holds that one
// connection, the stop gives up on it after kDrainMs, and its socket stays
// open until the program ends (the result comes to a context that is no
// longer iterated). The presence lives as long as the program, so that is
// one socket, to a broken bus, at the program's end. A read of the
// registry's listeners (a connection of its own) closes its socket as soon as
// it is cancelled; only a connection GLib is still opening for it (on a
// thread of GLib's) is waited for, within the same bound.
struct AtspiReaderPresence::Watch {
    Watch(std::string sessionBus, std::string accessibilityBus, std::chrono::milliseconds grace,
          std::chrono::milliseconds callBound)
        : sessionAddress(std::move(sessionBus)),
          givenAddress(std::move(accessibilityBus)),
          callBound(callBound),
          context(g_main_context_new()),
          loop(g_main_loop_new(context, FALSE)),
          stopping(g_cancellable_new()),
          authentication(socketAuthentication()),
          switchRead(context, milliseconds(0), [this] { return sendSwitchRead(); }),
          listenersRead(context, kPresenceReadFloor, [this] { return sendListenersRead(); }),
          readers([this](const std::string& name) { return followReader(name); }),
          newcomers(grace) {}
    ~Watch() {
        g_object_unref(authentication);
        g_object_unref(stopping);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void run();
    void stop();

    // The session bus, the accessibility service and its switch.
    void sessionConnected(GDBusConnection* connection);
    void serviceWent();
    bool sendSwitchRead();
    void switchAnswered(GVariant* reply, bool had);
    // The accessibility bus and its registry.
    void join();
    void addressAnswered(GVariant* reply, bool had);
    void joinAt(const char* address);
    void linked(GDBusConnection* connection);
    void registryCame(bool there);
    bool sendListenersRead();
    void listenersAnswered(const RegistryListeners& answer);
    guint followReader(const std::string& name);
    void readerWent(const char* name);
    void dropLink();
    // The judgement: readers listed before anything was known of the
    // registry were there before the program, and count at once.
    void hear(bool listed) { newcomers.heard(listed, !listingKnown); }
    void settle();

    void ask(GDBusConnection* connection, const char* service, const char* object,
             const char* interface, const char* method, GVariant* parameters, const char* replyType,
             GCancellable* cancelledBy, GAsyncReadyCallback answered);
    guint subscribe(GDBusConnection* connection, const char* sender, const char* interface,
                    const char* member, const char* object, const char* arg0,
                    GDBusSignalCallback callback);
    guint watchName(GDBusConnection* connection, const char* name,
                    GBusNameAppearedCallback appeared, GBusNameVanishedCallback vanished);
    void close(GDBusConnection*& connection);
    void teardown();
    void drain();

    const std::string sessionAddress;
    const std::string givenAddress;  // "": the one the service gives
    const std::chrono::milliseconds callBound;
    GMainContext* const context;
    GMainLoop* const loop;
    GCancellable* const stopping;  // every call on the session bus, until the watch stops
    GDBusAuthObserver* const authentication;
    // Callbacks GLib still owes: each may hold a connection, so a stop
    // iterates the context until they came (GLib's own rule for leaving a
    // context with calls, subscriptions or name watches out).
    int owed = 0;

    GDBusConnection* session = nullptr;
    gulong sessionClosed = 0;
    guint serviceWatch = 0;
    guint switchSubscription = 0;
    PacedRead switchRead;

    // Joined once the switch is first on, and kept while the service is there:
    // being joined from the moment there are calls to cancel, joined once
    // the connection is made.
    GCancellable* linkCalls = nullptr;  // its address, its join, its reads; cancelled as it drops
    std::string busAddress;             // its registry is read over connections of its own
    GDBusConnection* bus = nullptr;
    gulong busClosed = 0;
    guint registryWatch = 0;
    guint registrySubscription = 0;
    bool registryThere = false;
    PacedRead listenersRead;
    FollowedReaders readers;
    ReaderGrace newcomers;
    bool listingKnown = false;   // an answer, or the registry's absence, told who listens
    bool answered = false;       // the first answer is in: the start waits no longer
    std::promise<void> settled;  // kept once it is

    // Read by the program's thread.
    std::atomic<bool> switchOn{false};
    const std::future<void> firstAnswer = settled.get_future();
};

namespace {

using Watch = AtspiReaderPresence::Watch;

// A call's answer (nullptr for an error), and whether it was had at all: one
// that came too late tells nothing. A call cancelled (by a stop, or by its
// link dropping) goes nowhere.
template <void (Watch::*handle)(GVariant*, bool)>
void onAnswer(GObject* source, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    --watch->owed;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    const bool late = error && (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
                                g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY));
    if (error) g_error_free(error);
    if (!cancelled) (watch->*handle)(reply, !late);
    if (reply) g_variant_unref(reply);
}

// A connection made (nullptr when it could not be), unless cancelled.
template <void (Watch::*handle)(GDBusConnection*)>
void onConnected(GObject*, GAsyncResult* result, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    --watch->owed;
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (error) g_error_free(error);
    if (!cancelled) (watch->*handle)(connection);
}

void onClosed(GObject*, GAsyncResult*, gpointer data) {
    --static_cast<Watch*>(data)->owed;
}

void onReleased(gpointer data) {
    --static_cast<Watch*>(data)->owed;
}

// PropertiesChanged (s a{sv} as) of the switch's interface: read again, at
// the pace of its answers, whether it carries the new value or not.
void onPropertiesChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant*, gpointer data) {
    static_cast<Watch*>(data)->switchRead.wanted();
}

void onServiceCame(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    static_cast<Watch*>(data)->switchRead.wanted();
}

void onServiceWent(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<Watch*>(data)->serviceWent();
}

void onSessionClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    static_cast<Watch*>(data)->serviceWent();
}

// EventListenerRegistered (s s as) and EventListenerDeregistered (s s): a
// client and an event. Only a focus listener coming or going, or a followed
// reader leaving, can change the verdict. The registry announces every client
// that leaves the bus as deregistering "" (all it had), each read's own
// connection among them: that is news only of a client followed.
void onRegistryNews(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* member,
                    GVariant* parameters, gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssas)")) &&
        !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)")))
        return;
    auto* watch = static_cast<Watch*>(data);
    const gchar* client = nullptr;
    const gchar* event = nullptr;
    g_variant_get_child(parameters, 0, "&s", &client);
    g_variant_get_child(parameters, 1, "&s", &event);
    if (g_strcmp0(member, "EventListenerDeregistered") == 0 && event[0] == '\0') {
        watch->readerWent(client);
    } else if (hearsFocusMoves(event)) {
        watch->listenersRead.wanted();
    }
}

void onRegistryCame(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    static_cast<Watch*>(data)->registryCame(true);
}

void onRegistryWent(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<Watch*>(data)->registryCame(false);
}

gboolean onJoinAgain(gpointer data) {
    static_cast<Watch*>(data)->join();
    return G_SOURCE_REMOVE;
}

void onReaderWent(GDBusConnection*, const gchar* name, gpointer data) {
    static_cast<Watch*>(data)->readerWent(name);
}

void onBusClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    // The accessibility bus went: its service will say whether another comes.
    static_cast<Watch*>(data)->dropLink();
}

gboolean quitLoop(gpointer data) {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
}

gboolean drainEnded(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

// Every call is NO_AUTO_START: asking never starts a service that is not
// there (the accessibility bus, its registry).
void Watch::ask(GDBusConnection* connection, const char* service, const char* object,
                const char* interface, const char* method, GVariant* parameters,
                const char* replyType, GCancellable* cancelledBy, GAsyncReadyCallback answered) {
    ++owed;
    g_dbus_connection_call(connection, service, object, interface, method, parameters,
                           G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                           static_cast<gint>(callBound.count()), cancelledBy, answered, this);
}

guint Watch::subscribe(GDBusConnection* connection, const char* sender, const char* interface,
                       const char* member, const char* object, const char* arg0,
                       GDBusSignalCallback callback) {
    ++owed;
    return g_dbus_connection_signal_subscribe(connection, sender, interface, member, object, arg0,
                                              G_DBUS_SIGNAL_FLAGS_NONE, callback, this, onReleased);
}

// GLib's own following of a name's owner; it starts nothing either.
guint Watch::watchName(GDBusConnection* connection, const char* name,
                       GBusNameAppearedCallback appeared, GBusNameVanishedCallback vanished) {
    ++owed;
    return g_bus_watch_name_on_connection(connection, name, G_BUS_NAME_WATCHER_FLAGS_NONE, appeared,
                                          vanished, this, onReleased);
}

// Closed at once, whoever still holds the connection: its socket goes.
void Watch::close(GDBusConnection*& connection) {
    ++owed;
    g_dbus_connection_close(connection, nullptr, onClosed, this);
    g_object_unref(connection);
    connection = nullptr;
}

void Watch::sessionConnected(GDBusConnection* connection) {
    if (!connection) {
        settle();  // no bus: nothing will ever answer
        return;
    }
    session = connection;
    sessionClosed = g_signal_connect(session, "closed", G_CALLBACK(onSessionClosed), this);
    switchSubscription = subscribe(session, kBusService, kProperties, "PropertiesChanged",
                                   kBusObject, kStatus, onPropertiesChanged);
    // Its first word says whether the service is there: the switch is read,
    // or none runs.
    serviceWatch = watchName(session, kBusService, onServiceCame, onServiceWent);
}

void Watch::serviceWent() {
    switchRead.reset();
    switchOn.store(false);
    dropLink();
    settle();
}

bool Watch::sendSwitchRead() {
    if (!session) return false;
    ask(session, kBusService, kBusObject, kProperties, "Get",
        g_variant_new("(ss)", kStatus, kSwitch), "(v)", stopping, onAnswer<&Watch::switchAnswered>);
    return true;
}

// One not had leaves the switch as last heard.
void Watch::switchAnswered(GVariant* reply, bool had) {
    switchRead.answered(had, kPresenceRetryPause);
    if (!had) return;
    GVariant* value = nullptr;
    if (reply) g_variant_get(reply, "(v)", &value);
    const bool on = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                    g_variant_get_boolean(value);
    if (value) g_variant_unref(value);
    switchOn.store(on);
    if (on) {
        join();
    } else {
        settle();
    }
}

void Watch::join() {
    if (!session || !switchOn.load() || linkCalls) return;
    linkCalls = g_cancellable_new();
    if (!givenAddress.empty()) {
        joinAt(givenAddress.c_str());
        return;
    }
    ask(session, kBusService, kBusObject, kBusService, "GetAddress", nullptr, "(s)", linkCalls,
        onAnswer<&Watch::addressAnswered>);
}

// One not had is asked again after a pause.
void Watch::addressAnswered(GVariant* reply, bool had) {
    const gchar* address = nullptr;
    if (reply) g_variant_get(reply, "(&s)", &address);
    if (had) return joinAt(address);
    dropLink();
    settle();
    GSource* pause = g_timeout_source_new(static_cast<guint>(kPresenceRetryPause.count()));
    g_source_set_callback(pause, onJoinAgain, this, nullptr);
    g_source_attach(pause, context);
    g_source_unref(pause);
}

void Watch::joinAt(const char* address) {
    if (!address || !plainSocketAddress(address)) {
        dropLink();
        settle();  // no accessibility bus to be had: none reads
        return;
    }
    busAddress = address;
    ++owed;
    g_dbus_connection_new_for_address(address, kClientFlags, authentication, linkCalls,
                                      onConnected<&Watch::linked>, this);
}

void Watch::linked(GDBusConnection* connection) {
    if (!connection) {
        dropLink();
        settle();
        return;
    }
    bus = connection;
    busClosed = g_signal_connect(bus, "closed", G_CALLBACK(onBusClosed), this);
    registrySubscription =
        subscribe(bus, kRegistry, kRegistry, nullptr, kRegistryObject, nullptr, onRegistryNews);
    // Its first word reads the listeners, or says there are none.
    registryWatch = watchName(bus, kRegistry, onRegistryCame, onRegistryWent);
}

// No registry: nobody is registered, and nothing is read until one comes.
void Watch::registryCame(bool there) {
    registryThere = there;
    if (there) return listenersRead.wanted();
    readers.listed({}, false);
    hear(false);
    listingKnown = true;
    settle();
}

// Over a connection of its own, read as it comes: GDBus would parse the
// answer, as large as any client makes it, into a tree many times its size.
bool Watch::sendListenersRead() {
    if (!registryThere) return false;  // only while joined
    ++owed;
    readRegistryListeners({busAddress, kFollowedReaders, callBound}, linkCalls,
                          [this](const RegistryListeners& answer) {
                              --owed;
                              if (answer.outcome != RegistryListeners::Outcome::Cancelled)
                                  listenersAnswered(answer);
                          });
    return true;
}

// An answer not had tells nothing: the readers followed stay (their own ends
// are still heard), and the registry is asked again after a pause. One from
// a registry that has gone since is no longer news.
void Watch::listenersAnswered(const RegistryListeners& answer) {
    const bool had = answer.outcome == RegistryListeners::Outcome::Answered;
    listenersRead.answered(had, kPresenceRetryPause);
    if (had && registryThere) {
        hear(readers.listed(answer.readers, answer.othersListen));
        listingKnown = true;
    }
    settle();
}

guint Watch::followReader(const std::string& name) {
    return watchName(bus, name.c_str(), nullptr, onReaderWent);
}

// A listening client left the bus: when it was the last one, none reads from
// now, before the registry has even noticed. When others listen that are not
// followed yet, the registry is asked who they are.
void Watch::readerWent(const char* name) {
    if (!readers.went(name)) return;
    if (!readers.anyLeft()) {
        hear(false);
    } else if (!readers.followsAny()) {
        listenersRead.wanted();
    }
}

void Watch::dropLink() {
    hear(false);
    readers.listed({}, false);
    if (linkCalls) {
        g_cancellable_cancel(linkCalls);
        g_object_unref(linkCalls);
        linkCalls = nullptr;
    }
    if (registryWatch) g_bus_unwatch_name(std::exchange(registryWatch, 0));
    registryThere = false;
    if (bus) {
        g_dbus_connection_signal_unsubscribe(bus, std::exchange(registrySubscription, 0));
        g_signal_handler_disconnect(bus, busClosed);
        close(bus);
    }
    listenersRead.reset();
}

void Watch::settle() {
    if (!std::exchange(answered, true)) settled.set_value();
}

// The paced reads' timers go before their context does.
void Watch::teardown() {
    g_cancellable_cancel(stopping);
    switchRead.reset();
    dropLink();
    if (serviceWatch) g_bus_unwatch_name(std::exchange(serviceWatch, 0));
    if (session) {
        g_dbus_connection_signal_unsubscribe(session, std::exchange(switchSubscription, 0));
        g_signal_handler_disconnect(session, sessionClosed);
        close(session);
    }
}

// Iterates until GLib has handed back every connection it held for a
// callback, within a bound (see above for the one it may not).
void Watch::drain() {
    bool over = false;
    GSource* deadline = g_timeout_source_new(kDrainMs);
    g_source_set_callback(deadline, drainEnded, &over, nullptr);
    g_source_attach(deadline, context);
    while (owed > 0 && !over) g_main_context_iteration(context, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
    // Signals already queued for subscriptions that are gone.
    for (int i = 0; i < 10000 && g_main_context_iteration(context, FALSE); ++i) {
    }
}

void Watch::run() {
    g_main_context_push_thread_default(context);
    if (plainSocketAddress(sessionAddress.c_str())) {
        ++owed;
        g_dbus_connection_new_for_address(sessionAddress.c_str(), kClientFlags, authentication,
                                          stopping, onConnected<&Watch::sessionConnected>, this);
        g_main_loop_run(loop);
    }
    settle();  // stopped, or no bus to ask: the answer is "none"
    teardown();
    drain();
    g_main_context_pop_thread_default(context);
}

// From the program's thread. The quit is a source of the worker's context,
// so it also ends a loop that has not started running yet.
void Watch::stop() {
    GSource* quit = g_idle_source_new();
    g_source_set_callback(quit, quitLoop, loop, nullptr);
    g_source_attach(quit, context);
    g_source_unref(quit);
}

AtspiReaderPresence::AtspiReaderPresence(const std::string& sessionBus,
                                         const std::string& accessibilityBus,
                                         std::chrono::milliseconds grace,
                                         std::chrono::milliseconds callBound)
    : watch_(std::make_unique<Watch>(sessionBus, accessibilityBus, grace, callBound)),
      worker_([watch = watch_.get()] { watch->run(); }) {}

bool AtspiReaderPresence::running() const {
    return watch_->switchOn.load() && watch_->newcomers.counts();
}

bool AtspiReaderPresence::awaitFirstAnswer(std::chrono::milliseconds bound) {
    return watch_->firstAnswer.wait_for(bound) == std::future_status::ready;
}

AtspiReaderPresence::~AtspiReaderPresence() {
    watch_->stop();
    worker_.join();
}

}  // namespace platform
