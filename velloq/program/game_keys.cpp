// The keys of a running mission: the cursor and inspection keys, the message
// keys, and the turns (a step, waiting, a jump through time). The tests are
// independent, so a key that matches two of them does both.
#include <string>

#include "platform/core/numbers.h"
#include "velloq/program/typed_answer.h"
#include "velloq/program/velloq_window.h"

namespace velloq {

namespace {

constexpr int kEnter = 13;
constexpr int kSpace = 32;
constexpr int kLeftArrow = 37;
constexpr int kUpArrow = 38;
constexpr int kRightArrow = 39;
constexpr int kDownArrow = 40;
constexpr int kNoModifier = 0;
constexpr int kShiftOnly = 1;

bool isArrow(int KeyCode) {
    return KeyCode >= kLeftArrow && KeyCode <= kDownArrow;
}

int arrowDirection(int KeyCode) {
    switch (KeyCode) {
        case kLeftArrow:
            return kLeft;
        case kRightArrow:
            return kRight;
        case kUpArrow:
            return kUp;
        default:
            return kDown;
    }
}

}  // namespace

bool VelloqWindow::gameKeys(int KeyCode, int Shift) {
    const bool letter = KeyCode >= 'A' && KeyCode <= 'Z';
    const bool digit = KeyCode >= '0' && KeyCode <= '9';
    if (letter && Shift == kShiftOnly) columnKey(KeyCode);
    if (digit && Shift == kShiftOnly) rowKey(KeyCode);
    if (KeyCode == 'Z') sayit("tick " + std::to_string(st().clock.tick));
    if (KeyCode == 'X') {
        const int t = st().clock.tick;
        const int c = st().selves.selfcount;
        st().cursor.cursorx = st().selves.selfx[t][c];
        st().cursor.cursory = st().selves.selfy[t][c];
        game_.saycell();
    }
    if ((KeyCode == 'D' || KeyCode == 'F') && !messageKey(KeyCode)) return false;
    if (KeyCode == 'C') game_.recheck();
    if (isArrow(KeyCode) && Shift == kNoModifier) cursorKey(KeyCode);
    if (isArrow(KeyCode) && Shift == kShiftOnly && !game_.step(arrowDirection(KeyCode))) {
        return false;
    }
    if (KeyCode == kSpace && !timeJumpKey()) return false;
    if (KeyCode == kEnter && !game_.wait()) return false;
    return true;
}

void VelloqWindow::columnKey(int KeyCode) {
    const int column = KeyCode - 'A' + 1;
    if (st().map.mapw < column) return;
    st().cursor.cursorx = column;
    game_.saycell();
}

void VelloqWindow::rowKey(int KeyCode) {
    const int row = KeyCode == '0' ? 10 : KeyCode - '0';
    const int maph = st().map.maph;
    if (maph < row) return;
    // A second press of the same digit goes ten rows further down.
    int& cursory = st().cursor.cursory;
    cursory = cursory == row ? row + 10 : row;
    if (cursory > maph) cursory = row;
    game_.saycell();
}

bool VelloqWindow::messageKey(int KeyCode) {
    MessageList& list = st().list1;
    const int rows = static_cast<int>(list.rows.size());
    if (rows == 0) return false;
    if (KeyCode == 'D') {
        list.selected = list.selected <= 0 || list.selected >= rows ? rows - 1 : list.selected - 1;
    } else {
        list.selected = list.selected < 0 || list.selected >= rows - 1 ? 0 : list.selected + 1;
    }
    sayit(list.rows[static_cast<size_t>(list.selected)]);
    return true;
}

void VelloqWindow::cursorKey(int KeyCode) {
    Cursor& c = st().cursor;
    const MapGrid& m = st().map;
    if (KeyCode == kLeftArrow && c.cursorx > 1) --c.cursorx;
    if (KeyCode == kRightArrow && c.cursorx < m.mapw) ++c.cursorx;
    if (KeyCode == kUpArrow && c.cursory > 1) --c.cursory;
    if (KeyCode == kDownArrow && c.cursory < m.maph) ++c.cursory;
    game_.saycell();
}

bool VelloqWindow::timeJumpKey() {
    if (speech_.speechmode == kVoiceMode) {
        sayit("Enter which tick point in time you would like to jump to, and press Enter.");
    }
    const std::string answer =
        p_.dialogs.inputBox("Enter which tick point in time you would like to jump to.",
                            "Time travel", std::to_string(st().clock.tick));
    if (isBlankAnswer(answer)) {
        sayit("Time jump aborted.");
        return false;
    }
    if (!platform::typedNumber(answer)) {
        sayit("That is not a tick number.  Type a tick from 0 to " +
              std::to_string(st().clock.maxtick) + ".  Time jump aborted.");
        return false;
    }
    return game_.timejump(answer);
}

}  // namespace velloq
