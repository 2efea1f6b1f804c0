#include "platform/real/x_keyboard_focus.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace platform {

namespace {

// A window inside a top-level window of ours, made by another client (an
// embedded view), is ours too; window trees are shallow, the walk is bounded.
constexpr int kMostAncestors = 16;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The X server gives every client a block of resource ids: a window whose
// id is in this connection's block was made by the program.
bool madeByUs(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Keys focused on a root window go to the window under the pointer, as with
// PointerRoot.
bool isRoot(xcb_connection_t* connection, xcb_window_t window) {
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
         xcb_screen_next(&screen)) {
        if (screen.data->root == window) return true;
    }
    return false;
}

bool insideOurs(xcb_connection_t* connection, xcb_window_t window) {
    for (int depth = 0; depth < kMostAncestors && window != XCB_WINDOW_NONE; ++depth) {
        if (madeByUs(connection, window)) return true;
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || tree->parent == tree->root) return false;
        window = tree->parent;
    }
    return false;
}

// Another client's grab of the keyboard, as the program's windows were told
// of it. Read and written on the GUI thread only.
struct Grab {
    // From the focus leaving for the grab until it enters again.
    bool away = false;
    // When the grab ended with the focus given back: the window manager
    // that grabbed may pass it on a moment later.
    std::optional<std::chrono::steady_clock::time_point> endedHere;
};
Grab grab;

// How long a focus given back as a grab ends is not yet counted the
// program's: as long as Qt waits for a focus to come back before it counts
// a window inactive.
constexpr std::chrono::milliseconds kPassedOnWithin{100};

bool keyboardGrabbedAway() {
    if (grab.away) return true;
    if (!grab.endedHere) return false;
    if (std::chrono::steady_clock::now() - *grab.endedHere < kPassedOnWithin) return true;
    grab.endedHere.reset();
    return false;
}

// Sees every X event before Qt does, on the GUI thread.
class KeyboardGrabWatch final : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
            case XCB_FOCUS_OUT:
                return focusOut(*static_cast<const xcb_focus_out_event_t*>(message));
            case XCB_FOCUS_IN:
                focusIn(*static_cast<const xcb_focus_in_event_t*>(message));
                return false;
            default:
                return false;
        }
    }

  private:
    // True keeps the event from Qt. Qt would count the window inactive a
    // moment after the grab began, and active again as the grab ends, when
    // the focus comes back to it for an instant before the window manager
    // moves it on: an activation a screen reader reads in the window the
    // player went to. Kept from Qt, the window stays active until the focus
    // really leaves. A grab of the program's own (a popup's) is Qt's.
    // Events for the window under the pointer while the focus is elsewhere
    // say nothing of the keyboard (Qt passes them over too).
    static bool focusOut(const xcb_focus_out_event_t& out) {
        if (out.mode != XCB_NOTIFY_MODE_GRAB || out.detail == XCB_NOTIFY_DETAIL_POINTER ||
            QApplication::activePopupWidget())
            return false;
        grab.away = true;
        return true;
    }

    static void focusIn(const xcb_focus_in_event_t& in) {
        if (in.detail == XCB_NOTIFY_DETAIL_POINTER) return;
        if (in.mode == XCB_NOTIFY_MODE_UNGRAB && grab.away)
            grab.endedHere = std::chrono::steady_clock::now();
        else
            grab.endedHere.reset();
        grab.away = false;
    }
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> watchKeyboardGrabs() {
    auto watch = std::make_unique<KeyboardGrabWatch>();
    qGuiApp->installNativeEventFilter(watch.get());
    return watch;
}

std::optional<bool> xKeyboardFocusIsOurs() {
    if (!qGuiApp) return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    if (keyboardGrabbedAway()) return false;
    const ReplyPtr<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!reply) return std::nullopt;
    const xcb_window_t focus = reply->focus;
    // PointerRoot sends keys to the window under the pointer, None to no
    // one: no other client has taken the keyboard, and the player's keys
    // still reach the program.
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || isRoot(connection, focus))
        return true;
    return insideOurs(connection, focus);
}

}  // namespace platform
