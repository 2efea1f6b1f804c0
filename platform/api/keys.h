// The key codes and Shift mask of the programs' key and mouse events: Windows
// virtual-key codes (65 the letter A, 13 Enter), the one numbering of keys in
// this system. Every program, the Qt key translation, the keystroke
// synthesiser and the scenario scripts use these numbers, so they are named
// here once.
#pragma once

namespace platform {

namespace keys {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kClear = 12;  // keypad 5 with Num Lock off
inline constexpr int kEnter = 13;
inline constexpr int kShift = 16;
inline constexpr int kCtrl = 17;
inline constexpr int kAlt = 18;
inline constexpr int kPause = 19;
inline constexpr int kCapsLock = 20;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kSelect = 41;
inline constexpr int kPrintScreen = 44;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kHelp = 47;

// The digit row; the codes are the digits' characters.
inline constexpr int kDigit0 = 48;
inline constexpr int kDigit1 = 49;
inline constexpr int kDigit2 = 50;
inline constexpr int kDigit3 = 51;
inline constexpr int kDigit4 = 52;
inline constexpr int kDigit5 = 53;
inline constexpr int kDigit6 = 54;
inline constexpr int kDigit7 = 55;
inline constexpr int kDigit8 = 56;
inline constexpr int kDigit9 = 57;

// The letters; the codes are the capital letters' characters.
inline constexpr int kA = 65;
inline constexpr int kB = 66;
inline constexpr int kC = 67;
inline constexpr int kD = 68;
inline constexpr int kE = 69;
inline constexpr int kF = 70;
inline constexpr int kG = 71;
inline constexpr int kH = 72;
inline constexpr int kI = 73;
inline constexpr int kJ = 74;
inline constexpr int kK = 75;
inline constexpr int kL = 76;
inline constexpr int kM = 77;
inline constexpr int kN = 78;
inline constexpr int kO = 79;
inline constexpr int kP = 80;
inline constexpr int kQ = 81;
inline constexpr int kR = 82;
inline constexpr int kS = 83;
inline constexpr int kT = 84;
inline constexpr int kU = 85;
inline constexpr int kV = 86;
inline constexpr int kW = 87;
inline constexpr int kX = 88;
inline constexpr int kY = 89;
inline constexpr int kZ = 90;

inline constexpr int kLeftWindows = 91;
inline constexpr int kRightWindows = 92;
inline constexpr int kMenu = 93;  // the context-menu key
inline constexpr int kSleep = 95;

// The numeric keypad with Num Lock on.
inline constexpr int kKeypad0 = 96;
inline constexpr int kKeypad1 = 97;
inline constexpr int kKeypad2 = 98;
inline constexpr int kKeypad3 = 99;
inline constexpr int kKeypad4 = 100;
inline constexpr int kKeypad5 = 101;
inline constexpr int kKeypad6 = 102;
inline constexpr int kKeypad7 = 103;
inline constexpr int kKeypad8 = 104;
inline constexpr int kKeypad9 = 105;
inline constexpr int kKeypadMultiply = 106;
inline constexpr int kKeypadAdd = 107;
inline constexpr int kKeypadSubtract = 109;
inline constexpr int kKeypadDecimal = 110;
inline constexpr int kKeypadDivide = 111;

// F1 to F24 are 112 to 135 in order.
inline constexpr int kF1 = 112;
inline constexpr int kF12 = 123;

inline constexpr int kNumLock = 144;
inline constexpr int kScrollLock = 145;

// The punctuation keys, by their plain US symbols.
inline constexpr int kSemicolon = 186;
inline constexpr int kEquals = 187;
inline constexpr int kComma = 188;
inline constexpr int kMinus = 189;
inline constexpr int kPeriod = 190;
inline constexpr int kSlash = 191;
inline constexpr int kBackquote = 192;
inline constexpr int kLeftBracket = 219;
inline constexpr int kBackslash = 220;
inline constexpr int kRightBracket = 221;
inline constexpr int kQuote = 222;
inline constexpr int kIsoBackslash = 226;  // the extra key beside the left Shift
inline constexpr int kOemExtra = 233;      // a key some keyboards send on their own
}  // namespace keys

// The bits of the Shift argument of key and mouse events. (Not ShiftMask:
// X11 defines that name as a macro.)
enum ShiftState : int { NoShift = 0, ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

// The mask bit that a bare Shift, Ctrl or Alt key holds while down; 0 for
// every other key.
constexpr int modifierBitOf(int keyCode) {
    switch (keyCode) {
        case keys::kShift:
            return ShiftKey;
        case keys::kCtrl:
            return CtrlKey;
        case keys::kAlt:
            return AltKey;
        default:
            return 0;
    }
}

}  // namespace platform
