// Qt key events turned into Windows virtual-key codes and a Shift mask
// (platform/api/keys.h), the key numbers every handler is written against,
// whatever the keyboard layout, Shift state or Qt's own naming.
#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <optional>

namespace platform {

// What a key event says: Qt's key, its modifiers and the hardware key.
struct KeyInput {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    // The XKB keycode (evdev code + 8) that the xcb and wayland platforms
    // report; 0 when unknown (offscreen and synthetic events).
    std::uint32_t scanCode = 0;
    bool press = true;
    bool autoRepeat = false;
};

struct VirtualKey {
    int keyCode = 0;
    int shift = 0;  // ShiftKey 1 | CtrlKey 2 | AltKey 4
    bool operator==(const VirtualKey&) const = default;
};

// The virtual-key code and Shift mask of a key event, or nothing when the
// event has none: a key the table does not know, or the release half of
// auto-repeat (a held key gives the handlers repeated key-downs and one key-up,
// when it is really let go).
std::optional<VirtualKey> virtualKeyOf(const KeyInput& input);

}  // namespace platform
