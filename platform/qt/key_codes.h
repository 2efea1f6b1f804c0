// Qt key events turned into the original key codes (Windows virtual-key codes)
// and Shift mask, so handlers see the keys the original programs were written
// for whatever the keyboard layout, Shift state or Qt's own naming.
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

struct OriginalKey {
    int keyCode = 0;
    int shift = 0;  // ShiftKey 1 | CtrlKey 2 | AltKey 4
    bool operator==(const OriginalKey&) const = default;
};

// The original key code and Shift mask of a key event, or nothing when the
// event has no original counterpart: a key the table does not know, or the
// release half of auto-repeat (the original saw repeated key-downs and one
// key-up when the key was really let go).
std::optional<OriginalKey> originalKey(const KeyInput& input);

}  // namespace platform
