#include "thezorvel/shell/control_keys.h"

#include <array>
#include <utility>

#include "platform/qt/program_window.h"

namespace thezorvel {

namespace {

struct KeyOf {
    int keyCode;
    Qt::Key qtKey;
    const char* text;
};

// The keys a player uses in the editor's boxes, buttons and list, with the
// text each types (unshifted; letters take Shift below).
constexpr std::array kKeys{
    KeyOf{8, Qt::Key_Backspace, ""},     KeyOf{9, Qt::Key_Tab, ""},
    KeyOf{13, Qt::Key_Return, "\r"},     KeyOf{27, Qt::Key_Escape, ""},
    KeyOf{32, Qt::Key_Space, " "},       KeyOf{33, Qt::Key_PageUp, ""},
    KeyOf{34, Qt::Key_PageDown, ""},     KeyOf{35, Qt::Key_End, ""},
    KeyOf{36, Qt::Key_Home, ""},         KeyOf{37, Qt::Key_Left, ""},
    KeyOf{38, Qt::Key_Up, ""},           KeyOf{39, Qt::Key_Right, ""},
    KeyOf{40, Qt::Key_Down, ""},         KeyOf{46, Qt::Key_Delete, ""},
    KeyOf{186, Qt::Key_Semicolon, ";"},  KeyOf{187, Qt::Key_Equal, "="},
    KeyOf{188, Qt::Key_Comma, ","},      KeyOf{189, Qt::Key_Minus, "-"},
    KeyOf{190, Qt::Key_Period, "."},     KeyOf{191, Qt::Key_Slash, "/"},
    KeyOf{192, Qt::Key_QuoteLeft, "`"},  KeyOf{219, Qt::Key_BracketLeft, "["},
    KeyOf{220, Qt::Key_Backslash, "\\"}, KeyOf{221, Qt::Key_BracketRight, "]"},
    KeyOf{222, Qt::Key_Apostrophe, "'"},
};

Qt::KeyboardModifiers modifiersOf(int Shift) {
    Qt::KeyboardModifiers modifiers;
    if (Shift & platform::ShiftKey) modifiers |= Qt::ShiftModifier;
    if (Shift & platform::CtrlKey) modifiers |= Qt::ControlModifier;
    if (Shift & platform::AltKey) modifiers |= Qt::AltModifier;
    return modifiers;
}

std::pair<int, QString> qtKeyOf(int KeyCode, int Shift) {
    if (KeyCode >= 'A' && KeyCode <= 'Z') {
        const char letter =
            static_cast<char>((Shift & platform::ShiftKey) ? KeyCode : KeyCode + 32);
        return {KeyCode, QString(QChar(letter))};
    }
    if (KeyCode >= '0' && KeyCode <= '9') return {KeyCode, QString(QChar(KeyCode))};
    // Shift+Tab arrives as Backtab, as Qt reports it.
    if (KeyCode == 9 && (Shift & platform::ShiftKey)) return {Qt::Key_Backtab, QString()};
    for (const KeyOf& k : kKeys) {
        if (k.keyCode == KeyCode) return {k.qtKey, QString::fromLatin1(k.text)};
    }
    return {0, QString()};
}

}  // namespace

std::unique_ptr<QKeyEvent> controlKeyEvent(int KeyCode, int Shift, bool press) {
    const auto [qtKey, text] = qtKeyOf(KeyCode, Shift);
    if (qtKey == 0) return nullptr;
    // Control keys type nothing.
    const QString typed = (Shift & (platform::CtrlKey | platform::AltKey)) ? QString() : text;
    return std::make_unique<QKeyEvent>(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey,
                                       modifiersOf(Shift), typed);
}

}  // namespace thezorvel
