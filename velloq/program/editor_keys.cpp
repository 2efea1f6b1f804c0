// The map editor's question, mouse and keys. Start-up switches the editor
// off before its only test, so none of this runs in the game.
#include <QApplication>
#include <cmath>

#include "platform/core/numbers.h"
#include "velloq/program/velloq_window.h"

namespace velloq {

// Only an answer that converts to exactly 1 opens the editor; any other value is stored too, but
// the mouse handler ignores clicks under it.
void VelloqWindow::askForEditor() {
    editor_.editmode = platform::clampedToInt(platform::val(p_.dialogs.inputBox("Editor?", "")));
    if (editor_.editmode != 1) return;
    p_.dialogs.messageBox("!");
    titleShown_ = false;
    drawscreen();
}

void VelloqWindow::Form_MouseDown(int Button, int /*Shift*/, double X, double Y) {
    if (editor_.editmode != 1) return;
    const MapGrid& m = st().map;
    // The tile size below divides by both dimensions, so neither may be zero.
    if (m.mapw < 1 || m.maph < 1) return;
    const double tw = static_cast<double>(width()) / m.mapw;
    const double th = static_cast<double>(height()) / m.maph;
    // In a 600-pixel window with 12 columns a tile is 50 wide, so X = 120 gives column 3. Rounding
    // down keeps X = -10 at column 0, which is rejected; a plain cast would make it 1.
    const int x = static_cast<int>(std::floor(X / tw)) + 1;
    const int y = static_cast<int>(std::floor(Y / th)) + 1;
    if (x < 1 || x > m.mapw || y < 1 || y > m.maph) return;
    st().cursor.cursorx = x;
    st().cursor.cursory = y;
    // Stamping comes before the caption, which therefore shows the new name.
    if (Button == 2) st().map.roomname[x][y] = editor_.stamplabel;
    p_.window.setCaption(std::to_string(x) + "," + std::to_string(y) + "  " +
                         st().map.roomname[x][y]);
    drawscreen();
}

// The tests are separate, so editTileKey also sees E, S and L.
void VelloqWindow::editorKey(int KeyCode, int Shift) {
    if (KeyCode == 'E') editor_.stamplabel = p_.dialogs.inputBox("", "");
    if (editTileKey(st(), KeyCode, Shift)) drawscreen();
    if (KeyCode == 'S') {
        // The current mission number selects the map, and the beep follows success and failure
        // alike.
        const FileOutcome outcome = game_.savemap(flow().mission);
        if (!outcome.ok) sayit(outcome.spoken);
        QApplication::beep();
    }
    if (KeyCode == 'L') {
        const FileOutcome outcome = game_.loadmap(flow().mission);
        if (!outcome.ok) sayit(outcome.spoken);
        QApplication::beep();
    }
}

}  // namespace velloq
