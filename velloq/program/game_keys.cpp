// The keys of a running mission: the cursor and inspection keys, the message
// keys, and the turns (a step, waiting, a jump through time). The tests are
// independent, so a key that matches two of them does both.
#include <string>

#include "platform/core/numbers.h"
#include "velloq/program/typed_answer.h"
#include "velloq/program/velloq_window.h"

namespace velloq {

namespace {

// Works only as long as the four arrow codes form one unbroken run, with kLeft the lowest and
// kDown the highest.
bool isArrow(int KeyCode) {
    return KeyCode >= keys::kLeft && KeyCode <= keys::kDown;
}

int arrowDirection(int KeyCode) {
    switch (KeyCode) {
        case keys::kLeft:
            return kLeft;
        case keys::kRight:
            return kRight;
        case keys::kUp:
            return kUp;
        default:
            return kDown;
    }
}

}  // namespace

bool VelloqWindow::gameKeys(int KeyCode, int Shift) {
    const bool letter = KeyCode >= keys::kA && KeyCode <= keys::kZ;
    const bool digit = KeyCode >= keys::kDigit0 && KeyCode <= keys::kDigit9;
    // Shift must be the only modifier held. Shift+D moves the cursor to column 4 and then, further
    // down, also steps back through the messages.
    if (letter && Shift == platform::ShiftKey) columnKey(KeyCode);
    if (digit && Shift == platform::ShiftKey) rowKey(KeyCode);
    if (KeyCode == keys::kZ) sayit("tick " + std::to_string(st().clock.tick));
    if (KeyCode == keys::kX) {
        const int t = st().clock.tick;
        const int c = st().selves.selfcount;
        // The self at index selfcount is the one being played, so the cursor returns to where the
        // player stands at this tick.
        st().cursor.cursorx = st().selves.selfx[t][c];
        st().cursor.cursory = st().selves.selfy[t][c];
        game_.saycell();
    }
    if ((KeyCode == keys::kD || KeyCode == keys::kF) && !messageKey(KeyCode)) return false;
    if (KeyCode == keys::kC) game_.recheck();
    if (isArrow(KeyCode) && Shift == platform::NoShift) cursorKey(KeyCode);
    // The call to step comes last in the condition, so a turn is taken only for an arrow with
    // Shift; a refused step makes the whole key report false.
    if (isArrow(KeyCode) && Shift == platform::ShiftKey && !game_.step(arrowDirection(KeyCode))) {
        return false;
    }
    if (KeyCode == keys::kSpace && !timeJumpKey()) return false;
    if (KeyCode == keys::kEnter && !game_.wait()) return false;
    return true;
}

void VelloqWindow::columnKey(int KeyCode) {
    // A is column 1 and Z is column 26. A letter beyond the map's width leaves the cursor where it
    // is and says nothing.
    const int column = KeyCode - keys::kA + 1;
    if (st().map.mapw < column) return;
    st().cursor.cursorx = column;
    game_.saycell();
}

void VelloqWindow::rowKey(int KeyCode) {
    const int row = KeyCode == keys::kDigit0 ? 10 : KeyCode - keys::kDigit0;
    const int maph = st().map.maph;
    if (maph < row) return;
    // A second press of the same digit goes ten rows further down.
    int& cursory = st().cursor.cursory;
    cursory = cursory == row ? row + 10 : row;
    // On a map 15 rows high, pressing 3 goes to row 3, then 13, then 3 again; 6 stays on row 6,
    // because 16 is past the bottom.
    if (cursory > maph) cursory = row;
    game_.saycell();
}

bool VelloqWindow::messageKey(int KeyCode) {
    MessageList& list = st().list1;
    const int rows = static_cast<int>(list.rows.size());
    if (rows == 0) return false;
    if (KeyCode == keys::kD) {
        // Both directions wrap: with four rows, D goes from 0 to 3 and F from 3 to 0. A selection
        // outside the list, such as -1, is brought back in, to the last row by D and the first by
        // F.
        list.selected = list.selected <= 0 || list.selected >= rows ? rows - 1 : list.selected - 1;
    } else {
        list.selected = list.selected < 0 || list.selected >= rows - 1 ? 0 : list.selected + 1;
    }
    sayit(list.rows[static_cast<size_t>(list.selected)]);
    return true;
}

// The cursor stops at the map's edges instead of wrapping, and the tile is spoken again even when
// it could not move.
void VelloqWindow::cursorKey(int KeyCode) {
    Cursor& c = st().cursor;
    const MapGrid& m = st().map;
    if (KeyCode == keys::kLeft && c.cursorx > 1) --c.cursorx;
    if (KeyCode == keys::kRight && c.cursorx < m.mapw) ++c.cursorx;
    if (KeyCode == keys::kUp && c.cursory > 1) --c.cursory;
    if (KeyCode == keys::kDown && c.cursory < m.maph) ++c.cursory;
    game_.saycell();
}

bool VelloqWindow::timeJumpKey() {
    speech_.sayQuestion(
        "Enter which tick point in time you would like to jump to, and press Enter.");
    const std::string answer =
        p_.dialogs.inputBox("Enter which tick point in time you would like to jump to.",
                            "Time travel", std::to_string(st().clock.tick));
    // Held in a named object so that it lives until the function returns, past the messages and
    // the jump below.
    const platform::FocusReturn back = speech_.focusReturns();
    // Blank is tested before the number check, so that giving up is not reported as a mistyped
    // number.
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
