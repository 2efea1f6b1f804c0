#include "platform/qt/key_codes.h"

#include <array>
#include <utility>

#include "platform/qt/program_window.h"

namespace platform {

namespace {

using Pair = std::pair<int, int>;  // {from, original key code}

// Keys of the numeric keypad, told apart by Qt's keypad modifier. With Num
// Lock off they are the navigation keys, as on the original platform.
constexpr std::array kKeypadKeys{
    Pair{Qt::Key_0, 96},        Pair{Qt::Key_1, 97},         Pair{Qt::Key_2, 98},
    Pair{Qt::Key_3, 99},        Pair{Qt::Key_4, 100},        Pair{Qt::Key_5, 101},
    Pair{Qt::Key_6, 102},       Pair{Qt::Key_7, 103},        Pair{Qt::Key_8, 104},
    Pair{Qt::Key_9, 105},       Pair{Qt::Key_Asterisk, 106}, Pair{Qt::Key_Plus, 107},
    Pair{Qt::Key_Minus, 109},   Pair{Qt::Key_Period, 110},   Pair{Qt::Key_Comma, 110},
    Pair{Qt::Key_Slash, 111},   Pair{Qt::Key_Enter, 13},     Pair{Qt::Key_Insert, 45},
    Pair{Qt::Key_Delete, 46},   Pair{Qt::Key_End, 35},       Pair{Qt::Key_Down, 40},
    Pair{Qt::Key_PageDown, 34}, Pair{Qt::Key_Left, 37},      Pair{Qt::Key_Clear, 12},
    Pair{Qt::Key_Right, 39},    Pair{Qt::Key_Home, 36},      Pair{Qt::Key_Up, 38},
    Pair{Qt::Key_PageUp, 33},
};

// Everything else by Qt's key. The punctuation keys appear with both their
// plain and their shifted US symbols, since Qt names the symbol typed.
constexpr std::array kKeys{
    Pair{Qt::Key_Backspace, 8},      Pair{Qt::Key_Tab, 9},          Pair{Qt::Key_Backtab, 9},
    Pair{Qt::Key_Clear, 12},         Pair{Qt::Key_Return, 13},      Pair{Qt::Key_Enter, 13},
    Pair{Qt::Key_Shift, 16},         Pair{Qt::Key_Control, 17},     Pair{Qt::Key_Alt, 18},
    Pair{Qt::Key_AltGr, 18},         Pair{Qt::Key_Pause, 19},       Pair{Qt::Key_CapsLock, 20},
    Pair{Qt::Key_Escape, 27},        Pair{Qt::Key_Space, 32},       Pair{Qt::Key_PageUp, 33},
    Pair{Qt::Key_PageDown, 34},      Pair{Qt::Key_End, 35},         Pair{Qt::Key_Home, 36},
    Pair{Qt::Key_Left, 37},          Pair{Qt::Key_Up, 38},          Pair{Qt::Key_Right, 39},
    Pair{Qt::Key_Down, 40},          Pair{Qt::Key_Select, 41},      Pair{Qt::Key_Print, 44},
    Pair{Qt::Key_Insert, 45},        Pair{Qt::Key_Delete, 46},      Pair{Qt::Key_Help, 47},
    Pair{Qt::Key_Meta, 91},          Pair{Qt::Key_Super_L, 91},     Pair{Qt::Key_Super_R, 92},
    Pair{Qt::Key_Menu, 93},          Pair{Qt::Key_Sleep, 95},       Pair{Qt::Key_NumLock, 144},
    Pair{Qt::Key_ScrollLock, 145},   Pair{Qt::Key_Exclam, 49},      Pair{Qt::Key_At, 50},
    Pair{Qt::Key_NumberSign, 51},    Pair{Qt::Key_Dollar, 52},      Pair{Qt::Key_Percent, 53},
    Pair{Qt::Key_AsciiCircum, 54},   Pair{Qt::Key_Ampersand, 55},   Pair{Qt::Key_Asterisk, 56},
    Pair{Qt::Key_ParenLeft, 57},     Pair{Qt::Key_ParenRight, 48},  Pair{Qt::Key_Semicolon, 186},
    Pair{Qt::Key_Colon, 186},        Pair{Qt::Key_Equal, 187},      Pair{Qt::Key_Plus, 187},
    Pair{Qt::Key_Comma, 188},        Pair{Qt::Key_Less, 188},       Pair{Qt::Key_Minus, 189},
    Pair{Qt::Key_Underscore, 189},   Pair{Qt::Key_Period, 190},     Pair{Qt::Key_Greater, 190},
    Pair{Qt::Key_Slash, 191},        Pair{Qt::Key_Question, 191},   Pair{Qt::Key_QuoteLeft, 192},
    Pair{Qt::Key_AsciiTilde, 192},   Pair{Qt::Key_Dead_Grave, 192}, Pair{Qt::Key_BracketLeft, 219},
    Pair{Qt::Key_BraceLeft, 219},    Pair{Qt::Key_Backslash, 220},  Pair{Qt::Key_Bar, 220},
    Pair{Qt::Key_BracketRight, 221}, Pair{Qt::Key_BraceRight, 221}, Pair{Qt::Key_Apostrophe, 222},
    Pair{Qt::Key_QuoteDbl, 222},
};

// Hardware keys of the main block by XKB keycode, at their US positions: the
// last resort for layouts whose symbols Qt names outside the table (a
// Cyrillic letter still gives the code of its key, as on the original).
constexpr std::array kScanCodes{
    Pair{20, 189}, Pair{21, 187}, Pair{24, 81},  Pair{25, 87}, Pair{26, 69},  Pair{27, 82},
    Pair{28, 84},  Pair{29, 89},  Pair{30, 85},  Pair{31, 73}, Pair{32, 79},  Pair{33, 80},
    Pair{34, 219}, Pair{35, 221}, Pair{38, 65},  Pair{39, 83}, Pair{40, 68},  Pair{41, 70},
    Pair{42, 71},  Pair{43, 72},  Pair{44, 74},  Pair{45, 75}, Pair{46, 76},  Pair{47, 186},
    Pair{48, 222}, Pair{49, 192}, Pair{51, 220}, Pair{52, 90}, Pair{53, 88},  Pair{54, 67},
    Pair{55, 86},  Pair{56, 66},  Pair{57, 78},  Pair{58, 77}, Pair{59, 188}, Pair{60, 190},
    Pair{61, 191}, Pair{94, 226},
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
    // symbols there); the original saw the key.
    if (in.scanCode >= kFirstDigitScanCode && in.scanCode <= kZeroScanCode) {
        return in.scanCode == kZeroScanCode ? 48 : 49 + static_cast<int>(in.scanCode - 10);
    }
    if (in.qtKey >= Qt::Key_0 && in.qtKey <= Qt::Key_9) return in.qtKey;
    if (in.qtKey >= Qt::Key_A && in.qtKey <= Qt::Key_Z) return in.qtKey;
    if (in.qtKey >= Qt::Key_F1 && in.qtKey <= Qt::Key_F24) return 112 + (in.qtKey - Qt::Key_F1);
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

std::optional<OriginalKey> originalKey(const KeyInput& input) {
    if (!input.press && input.autoRepeat) return std::nullopt;
    const std::optional<int> code = keyCode(input);
    if (!code) return std::nullopt;
    int shift = shiftMask(input.modifiers);
    // A bare modifier counts itself as held while down and no longer on release,
    // which platforms report inconsistently.
    if (const int own = modifierBitOf(*code)) shift = input.press ? (shift | own) : (shift & ~own);
    if (input.qtKey == Qt::Key_Backtab) shift |= ShiftKey;
    return OriginalKey{*code, shift};
}

}  // namespace platform
