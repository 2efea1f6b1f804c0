// The window's keys and dropped files: keys go to the launcher's keys unless
// a control of the editor holds the focus, and then to that control.
#include "thezorvel/shell/dropped_files.h"
#include "thezorvel/shell/zorvel_window.h"

namespace thezorvel {

void ZorvelWindow::Form_KeyDown(int KeyCode, int Shift) {
    launcher_.speech.keyPressed();
    // Qt hands a real key to the focused control itself; the scenario
    // runner's keys all arrive here and are passed on the same way.
    if (editorHandlers_.holdsFocus()) {
        editorHandlers_.keyToFocusedControl(KeyCode, Shift, true);
        return;
    }
    // With the editor showing, Tab leads into it, as it would into any panel
    // of controls; the speech engine is changed while the editor is closed.
    if (KeyCode == keys::kTab && Frame1->shown()) {
        editorHandlers_.tabInto(Shift);
        return;
    }
    keys_.Form_KeyDown(KeyCode, Shift);
}

void ZorvelWindow::Form_KeyUp(int KeyCode, int Shift) {
    if (editorHandlers_.holdsFocus()) editorHandlers_.keyToFocusedControl(KeyCode, Shift, false);
}

void ZorvelWindow::Form_OLEDragDrop(const std::string& control,
                                    const std::vector<std::string>& files) {
    dropFiles(*Frame1, editorHandlers_, control, files);
}

}  // namespace thezorvel
