/*
 * Turns a virtual-key code and Shift mask into a Qt key event in two steps. qtKeyOf finds the Qt
 * key and the text it types, trying letters, digits, Shift+Tab and then the kKeys table;
 * controlKeyEvent drops the text under Ctrl or Alt and builds the event. A Qt key of 0 passes
 * between them as the mark for an unknown code and ends as null.
 */
#include "thezorvel/shell/control_keys.h"

#include <array>
#include <utility>

#include "platform/qt/program_window.h"

namespace thezorvel {

namespace {

namespace keys = platform::keys;

struct KeyOf {
    int keyCode;
    Qt::Key qtKey;
    const char* text;
};

// The keys a player uses in the editor's boxes, buttons and list, with the
// text each types (unshifted; letters take Shift below).
constexpr std::array kKeys{
    KeyOf{keys::kBackspace, Qt::Key_Backspace, ""},
    KeyOf{keys::kTab, Qt::Key_Tab, ""},
    KeyOf{keys::kEnter, Qt::Key_Return, "\r"},
    KeyOf{keys::kEscape, Qt::Key_Escape, ""},
    KeyOf{keys::kSpace, Qt::Key_Space, " "},
    KeyOf{keys::kPageUp, Qt::Key_PageUp, ""},
    KeyOf{keys::kPageDown, Qt::Key_PageDown, ""},
    KeyOf{keys::kEnd, Qt::Key_End, ""},
    KeyOf{keys::kHome, Qt::Key_Home, ""},
    KeyOf{keys::kLeft, Qt::Key_Left, ""},
    KeyOf{keys::kUp, Qt::Key_Up, ""},
    KeyOf{keys::kRight, Qt::Key_Right, ""},
    KeyOf{keys::kDown, Qt::Key_Down, ""},
    KeyOf{keys::kDelete, Qt::Key_Delete, ""},
    KeyOf{keys::kSemicolon, Qt::Key_Semicolon, ";"},
    KeyOf{keys::kEquals, Qt::Key_Equal, "="},
    KeyOf{keys::kComma, Qt::Key_Comma, ","},
    KeyOf{keys::kMinus, Qt::Key_Minus, "-"},
    KeyOf{keys::kPeriod, Qt::Key_Period, "."},
    KeyOf{keys::kSlash, Qt::Key_Slash, "/"},
    KeyOf{keys::kBackquote, Qt::Key_QuoteLeft, "`"},
    KeyOf{keys::kLeftBracket, Qt::Key_BracketLeft, "["},
    KeyOf{keys::kBackslash, Qt::Key_Backslash, "\\"},
    KeyOf{keys::kRightBracket, Qt::Key_BracketRight, "]"},
    KeyOf{keys::kQuote, Qt::Key_Apostrophe, "'"},
};

Qt::KeyboardModifiers modifiersOf(int Shift) {
    Qt::KeyboardModifiers modifiers;
    if (Shift & platform::ShiftKey) modifiers |= Qt::ShiftModifier;
    if (Shift & platform::CtrlKey) modifiers |= Qt::ControlModifier;
    if (Shift & platform::AltKey) modifiers |= Qt::AltModifier;
    return modifiers;
}

std::pair<int, QString> qtKeyOf(int KeyCode, int Shift) {
    if (KeyCode >= keys::kA && KeyCode <= keys::kZ) {
        // Qt numbers A to Z by their capital letters' ASCII codes, as the virtual-key codes do, so
        // the code passes through unchanged. Only the text depends on Shift: 65 gives "A" with it,
        // and 65 + 32 = 97, "a", without.
        const char letter =
            static_cast<char>((Shift & platform::ShiftKey) ? KeyCode : KeyCode + 32);
        return {KeyCode, QString(QChar(letter))};
    }
    if (KeyCode >= keys::kDigit0 && KeyCode <= keys::kDigit9)
        return {KeyCode, QString(QChar(KeyCode))};
    // Shift+Tab arrives as Backtab, as Qt reports it.
    if (KeyCode == keys::kTab && (Shift & platform::ShiftKey)) return {Qt::Key_Backtab, QString()};
    // Plain Tab gets here; Shift+Tab has to be caught above, since the table would match it by
    // code alone.
    for (const KeyOf& k : kKeys) {
        if (k.keyCode == KeyCode) return {k.qtKey, QString::fromLatin1(k.text)};
    }
    return {0, QString()};
}

}  // namespace

// The caller owns the event, as QCoreApplication::sendEvent does not delete it. A release carries
// the same text as its press.
std::unique_ptr<QKeyEvent> controlKeyEvent(int KeyCode, int Shift, bool press) {
    const auto [qtKey, text] = qtKeyOf(KeyCode, Shift);
    if (qtKey == 0) return nullptr;
    // Control keys type nothing.
    const QString typed = (Shift & (platform::CtrlKey | platform::AltKey)) ? QString() : text;
    return std::make_unique<QKeyEvent>(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey,
                                       modifiersOf(Shift), typed);
}

}  // namespace thezorvel
