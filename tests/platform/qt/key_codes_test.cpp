/*
 * Feeds key events to virtualKeyOf and compares the key code and modifier bits it returns, or the
 * absence of a key, with tables. The helpers build a KeyInput for a press or a release, and each
 * table row carries a label that is printed when it fails. In the expected values the second
 * number adds up the modifiers: 1 for Shift, 2 for Ctrl and 4 for Alt.
 */
#include "platform/qt/key_codes.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kPad = Qt::KeypadModifier;

struct Case {
    const char* what;
    KeyInput input;
    std::optional<VirtualKey> expected;
};

// A scan code of 0 stands for an event that brings none, so the answer has to come from the Qt key
// alone.
KeyInput down(int key, Qt::KeyboardModifiers mods = kNone, std::uint32_t scan = 0) {
    return KeyInput{key, mods, scan, true, false};
}
KeyInput up(int key, Qt::KeyboardModifiers mods = kNone, std::uint32_t scan = 0) {
    return KeyInput{key, mods, scan, false, false};
}

TEST(VirtualKey, TableOfKeys) {
    // Where a scan code is given it can decide the key: 10 gives 49 for the 1 key whatever symbol
    // arrives, 16 gives 55 even for a slash, and 38 gives 65 for a Cyrillic letter. Without one,
    // the shifted symbols are read as on a US keyboard, so an exclamation mark still gives 49. The
    // keypad modifier moves digits to a range of their own, 96 for 0 up to 105 for 9, but leaves
    // Home at 36.
    const Case cases[] = {
        {"letter", down(Qt::Key_A), VirtualKey{65, 0}},
        {"shifted letter", down(Qt::Key_Z, kShift), VirtualKey{90, 1}},
        {"ctrl letter", down(Qt::Key_T, kCtrl | kShift), VirtualKey{84, 3}},
        {"digit", down(Qt::Key_1, kNone, 10), VirtualKey{49, 0}},
        {"shift+1 is still 1 (X11)", down(Qt::Key_Exclam, kShift, 10), VirtualKey{49, 1}},
        {"shift+0 is still 0 (X11)", down(Qt::Key_ParenRight, kShift, 19), VirtualKey{48, 1}},
        {"shift+1 without a scan code", down(Qt::Key_Exclam, kShift), VirtualKey{49, 1}},
        {"shift+2 US symbol", down(Qt::Key_At, kShift), VirtualKey{50, 1}},
        {"another layout's symbol on 7", down(Qt::Key_Slash, kShift, 16), VirtualKey{55, 1}},
        {"tab", down(Qt::Key_Tab), VirtualKey{9, 0}},
        {"shift+tab is backtab", down(Qt::Key_Backtab, kShift), VirtualKey{9, 1}},
        {"backtab without modifier", down(Qt::Key_Backtab), VirtualKey{9, 1}},
        {"enter", down(Qt::Key_Return), VirtualKey{13, 0}},
        {"keypad enter", down(Qt::Key_Enter, kPad), VirtualKey{13, 0}},
        {"escape", down(Qt::Key_Escape), VirtualKey{27, 0}},
        {"space", down(Qt::Key_Space), VirtualKey{32, 0}},
        {"backspace", down(Qt::Key_Backspace), VirtualKey{8, 0}},
        {"delete", down(Qt::Key_Delete), VirtualKey{46, 0}},
        {"page up", down(Qt::Key_PageUp), VirtualKey{33, 0}},
        {"page down", down(Qt::Key_PageDown), VirtualKey{34, 0}},
        {"end", down(Qt::Key_End), VirtualKey{35, 0}},
        {"home", down(Qt::Key_Home), VirtualKey{36, 0}},
        {"left", down(Qt::Key_Left), VirtualKey{37, 0}},
        {"up", down(Qt::Key_Up), VirtualKey{38, 0}},
        {"right", down(Qt::Key_Right), VirtualKey{39, 0}},
        {"down with alt", down(Qt::Key_Down, kAlt), VirtualKey{40, 4}},
        {"F1", down(Qt::Key_F1), VirtualKey{112, 0}},
        {"F12", down(Qt::Key_F12), VirtualKey{123, 0}},
        {"keypad 0", down(Qt::Key_0, kPad, 90), VirtualKey{96, 0}},
        {"keypad 9", down(Qt::Key_9, kPad, 81), VirtualKey{105, 0}},
        {"keypad minus", down(Qt::Key_Minus, kPad), VirtualKey{109, 0}},
        {"keypad home (num lock off)", down(Qt::Key_Home, kPad), VirtualKey{36, 0}},
        {"backquote", down(Qt::Key_QuoteLeft, kNone, 49), VirtualKey{192, 0}},
        {"shifted backquote", down(Qt::Key_AsciiTilde, kShift, 49), VirtualKey{192, 1}},
        {"minus", down(Qt::Key_Minus), VirtualKey{189, 0}},
        {"equals", down(Qt::Key_Equal), VirtualKey{187, 0}},
        {"comma", down(Qt::Key_Comma), VirtualKey{188, 0}},
        {"period", down(Qt::Key_Period), VirtualKey{190, 0}},
        {"Cyrillic letter by its key", down(0x0424, kNone, 38), VirtualKey{65, 0}},
        {"unknown key", down(Qt::Key_LaunchMail), std::nullopt},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so one wrong row does not hide the rows after it.
    for (const Case& c : cases) EXPECT_EQ(virtualKeyOf(c.input), c.expected) << c.what;
}

TEST(VirtualKey, BareModifiersCountThemselvesWhileDown) {
    // The key's own bit follows the press or release, not the reported modifiers, which may lag
    // behind the event. Alt released while Alt and Ctrl are reported is 4 + 2 less its own 4,
    // leaving 2; Shift pressed with nothing reported still gives 1.
    const Case cases[] = {
        {"shift down, no modifier reported", down(Qt::Key_Shift), VirtualKey{16, 1}},
        {"shift down, reported", down(Qt::Key_Shift, kShift), VirtualKey{16, 1}},
        {"shift up, still reported", up(Qt::Key_Shift, kShift), VirtualKey{16, 0}},
        {"ctrl down", down(Qt::Key_Control), VirtualKey{17, 2}},
        {"ctrl down with shift held", down(Qt::Key_Control, kShift), VirtualKey{17, 3}},
        {"ctrl up", up(Qt::Key_Control, kCtrl), VirtualKey{17, 0}},
        {"alt down", down(Qt::Key_Alt), VirtualKey{18, 4}},
        {"alt up with ctrl held", up(Qt::Key_Alt, kAlt | kCtrl), VirtualKey{18, 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(virtualKeyOf(c.input), c.expected) << c.what;
}

TEST(VirtualKey, AutoRepeatGivesKeyDownsAndOneKeyUp) {
    // While a key is held, Qt can send repeated releases as well as repeated presses. The repeated
    // release must give no key, so that a held key yields many key-downs and a single key-up when
    // it is really let go.
    KeyInput repeatPress = down(Qt::Key_Right);
    repeatPress.autoRepeat = true;
    KeyInput repeatRelease = up(Qt::Key_Right);
    repeatRelease.autoRepeat = true;
    EXPECT_EQ(virtualKeyOf(repeatPress), (VirtualKey{39, 0}));
    EXPECT_EQ(virtualKeyOf(repeatRelease), std::nullopt);
    EXPECT_EQ(virtualKeyOf(up(Qt::Key_Right)), (VirtualKey{39, 0}));
}

}  // namespace
}  // namespace platform
