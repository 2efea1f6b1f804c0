#include "platform/qt/key_codes.h"

#include <array>
#include <utility>

#include "platform/api/keys.h"

namespace platform {

namespace {

using namespace keys;

using Pair = std::pair<int, int>;  // {from, virtual-key code}

// Keys of the numeric keypad, told apart by Qt's keypad modifier. With Num
// Lock off they are the navigation keys printed on them (keypad 8 is Up).
constexpr std::array kKeypadKeys{
    Pair{Qt::Key_0, kKeypad0},
    Pair{Qt::Key_1, kKeypad1},
    Pair{Qt::Key_2, kKeypad2},
    Pair{Qt::Key_3, kKeypad3},
    Pair{Qt::Key_4, kKeypad4},
    Pair{Qt::Key_5, kKeypad5},
    Pair{Qt::Key_6, kKeypad6},
    Pair{Qt::Key_7, kKeypad7},
    Pair{Qt::Key_8, kKeypad8},
    Pair{Qt::Key_9, kKeypad9},
    Pair{Qt::Key_Asterisk, kKeypadMultiply},
    Pair{Qt::Key_Plus, kKeypadAdd},
    Pair{Qt::Key_Minus, kKeypadSubtract},
    Pair{Qt::Key_Period, kKeypadDecimal},
    Pair{Qt::Key_Comma, kKeypadDecimal},
    Pair{Qt::Key_Slash, kKeypadDivide},
    Pair{Qt::Key_Enter, kEnter},
    Pair{Qt::Key_Insert, kInsert},
    Pair{Qt::Key_Delete, kDelete},
    Pair{Qt::Key_End, kEnd},
    Pair{Qt::Key_Down, kDown},
    Pair{Qt::Key_PageDown, kPageDown},
    Pair{Qt::Key_Left, kLeft},
    Pair{Qt::Key_Clear, kClear},
    Pair{Qt::Key_Right, kRight},
    Pair{Qt::Key_Home, kHome},
    Pair{Qt::Key_Up, kUp},
    Pair{Qt::Key_PageUp, kPageUp},
};

// Everything else by Qt's key. The punctuation keys appear with both their
// plain and their shifted US symbols, since Qt names the symbol typed.
constexpr std::array kKeys{
    Pair{Qt::Key_Backspace, kBackspace},
    Pair{Qt::Key_Tab, kTab},
    Pair{Qt::Key_Backtab, kTab},
    Pair{Qt::Key_Clear, kClear},
    Pair{Qt::Key_Return, kEnter},
    Pair{Qt::Key_Enter, kEnter},
    Pair{Qt::Key_Shift, kShift},
    Pair{Qt::Key_Control, kCtrl},
    Pair{Qt::Key_Alt, kAlt},
    Pair{Qt::Key_AltGr, kAlt},
    Pair{Qt::Key_Pause, kPause},
    Pair{Qt::Key_CapsLock, kCapsLock},
    Pair{Qt::Key_Escape, kEscape},
    Pair{Qt::Key_Space, kSpace},
    Pair{Qt::Key_PageUp, kPageUp},
    Pair{Qt::Key_PageDown, kPageDown},
    Pair{Qt::Key_End, kEnd},
    Pair{Qt::Key_Home, kHome},
    Pair{Qt::Key_Left, kLeft},
    Pair{Qt::Key_Up, kUp},
    Pair{Qt::Key_Right, kRight},
    Pair{Qt::Key_Down, kDown},
    Pair{Qt::Key_Select, kSelect},
    Pair{Qt::Key_Print, kPrintScreen},
    Pair{Qt::Key_Insert, kInsert},
    Pair{Qt::Key_Delete, kDelete},
    Pair{Qt::Key_Help, kHelp},
    Pair{Qt::Key_Meta, kLeftWindows},
    Pair{Qt::Key_Super_L, kLeftWindows},
    Pair{Qt::Key_Super_R, kRightWindows},
    Pair{Qt::Key_Menu, kMenu},
    Pair{Qt::Key_Sleep, kSleep},
    Pair{Qt::Key_NumLock, kNumLock},
    Pair{Qt::Key_ScrollLock, kScrollLock},
    Pair{Qt::Key_Exclam, kDigit1},
    Pair{Qt::Key_At, kDigit2},
    Pair{Qt::Key_NumberSign, kDigit3},
    Pair{Qt::Key_Dollar, kDigit4},
    Pair{Qt::Key_Percent, kDigit5},
    Pair{Qt::Key_AsciiCircum, kDigit6},
    Pair{Qt::Key_Ampersand, kDigit7},
    Pair{Qt::Key_Asterisk, kDigit8},
    Pair{Qt::Key_ParenLeft, kDigit9},
    Pair{Qt::Key_ParenRight, kDigit0},
    Pair{Qt::Key_Semicolon, kSemicolon},
    Pair{Qt::Key_Colon, kSemicolon},
    Pair{Qt::Key_Equal, kEquals},
    Pair{Qt::Key_Plus, kEquals},
    Pair{Qt::Key_Comma, kComma},
    Pair{Qt::Key_Less, kComma},
    Pair{Qt::Key_Minus, kMinus},
    Pair{Qt::Key_Underscore, kMinus},
    Pair{Qt::Key_Period, kPeriod},
    Pair{Qt::Key_Greater, kPeriod},
    Pair{Qt::Key_Slash, kSlash},
    Pair{Qt::Key_Question, kSlash},
    Pair{Qt::Key_QuoteLeft, kBackquote},
    Pair{Qt::Key_AsciiTilde, kBackquote},
    Pair{Qt::Key_Dead_Grave, kBackquote},
    Pair{Qt::Key_BracketLeft, kLeftBracket},
    Pair{Qt::Key_BraceLeft, kLeftBracket},
    Pair{Qt::Key_Backslash, kBackslash},
    Pair{Qt::Key_Bar, kBackslash},
    Pair{Qt::Key_BracketRight, kRightBracket},
    Pair{Qt::Key_BraceRight, kRightBracket},
    Pair{Qt::Key_Apostrophe, kQuote},
    Pair{Qt::Key_QuoteDbl, kQuote},
};

// Hardware keys of the main block by XKB keycode, at their US positions: the
// last resort for layouts whose symbols Qt names outside the table (a
// Cyrillic letter gives the Latin letter of its key, so letter commands still
// work).
constexpr std::array kScanCodes{
    Pair{20, kMinus},       Pair{21, kEquals},
    Pair{24, kQ},           Pair{25, kW},
    Pair{26, kE},           Pair{27, kR},
    Pair{28, kT},           Pair{29, kY},
    Pair{30, kU},           Pair{31, kI},
    Pair{32, kO},           Pair{33, kP},
    Pair{34, kLeftBracket}, Pair{35, kRightBracket},
    Pair{38, kA},           Pair{39, kS},
    Pair{40, kD},           Pair{41, kF},
    Pair{42, kG},           Pair{43, kH},
    Pair{44, kJ},           Pair{45, kK},
    Pair{46, kL},           Pair{47, kSemicolon},
    Pair{48, kQuote},       Pair{49, kBackquote},
    Pair{51, kBackslash},   Pair{52, kZ},
    Pair{53, kX},           Pair{54, kC},
    Pair{55, kV},           Pair{56, kB},
    Pair{57, kN},           Pair{58, kM},
    Pair{59, kComma},       Pair{60, kPeriod},
    Pair{61, kSlash},       Pair{94, kIsoBackslash},
};

// The digit row: XKB keycodes 10..18 are 1..9, 19 is 0.
constexpr std::uint32_t kFirstDigitScanCode = 10;
constexpr std::uint32_t kZeroScanCode = 19;

template <std::size_t N>
std::optional<int> lookUp(const std::array<Pair, N>& table, int from) {
    for (const auto& [key, code] : table) {
        if (key == from) return code;
    }
    return std::nullopt;
}

std::optional<int> keyCode(const KeyInput& in) {
    if (in.modifiers & Qt::KeypadModifier) {
        if (auto code = lookUp(kKeypadKeys, in.qtKey)) return code;
    }
    // Qt names the symbol typed (Shift+1 is '!', and other layouts put other
    // symbols there); the handlers want the key: Shift+1 is 1 with Shift held.
    if (in.scanCode >= kFirstDigitScanCode && in.scanCode <= kZeroScanCode) {
        return in.scanCode == kZeroScanCode
                   ? kDigit0
                   : kDigit1 + static_cast<int>(in.scanCode - kFirstDigitScanCode);
    }
    if (in.qtKey >= Qt::Key_0 && in.qtKey <= Qt::Key_9) return in.qtKey;
    if (in.qtKey >= Qt::Key_A && in.qtKey <= Qt::Key_Z) return in.qtKey;
    if (in.qtKey >= Qt::Key_F1 && in.qtKey <= Qt::Key_F24) return kF1 + (in.qtKey - Qt::Key_F1);
    if (auto code = lookUp(kKeys, in.qtKey)) return code;
    return lookUp(kScanCodes, static_cast<int>(in.scanCode));
}

int shiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= ShiftKey;
    if (modifiers & Qt::ControlModifier) mask |= CtrlKey;
    if (modifiers & Qt::AltModifier) mask |= AltKey;
    return mask;
}

}  // namespace

std::optional<VirtualKey> virtualKeyOf(const KeyInput& input) {
    if (!input.press && input.autoRepeat) return std::nullopt;
    const std::optional<int> code = keyCode(input);
    if (!code) return std::nullopt;
    int shift = shiftMask(input.modifiers);
    // A bare modifier counts itself as held while down and no longer on release,
    // which platforms report inconsistently.
    if (const int own = modifierBitOf(*code)) shift = input.press ? (shift | own) : (shift & ~own);
    if (input.qtKey == Qt::Key_Backtab) shift |= ShiftKey;
    return VirtualKey{*code, shift};
}

}  // namespace platform
