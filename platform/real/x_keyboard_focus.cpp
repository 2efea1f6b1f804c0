#include "platform/real/x_keyboard_focus.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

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

}  // namespace

std::optional<bool> xKeyboardFocusIsOurs() {
    if (!qGuiApp) return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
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
