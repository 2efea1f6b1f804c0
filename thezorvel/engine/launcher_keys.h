// The launcher's keys while the entry editor does not hold the focus: moving
// through shelves and entries (each move cross-fades the previews), moving
// entries between shelves and along a shelf, opening the editor, launching
// the selected program, the speech engine and the voice rate, minimising and
// ending. Escape works at any time, also while a launch waits.
#pragma once

#include "platform/api/keys.h"
#include "thezorvel/engine/entry_editing.h"
#include "thezorvel/engine/launcher.h"

namespace thezorvel {

namespace keys = platform::keys;

// What the keys need of the entry editor panel.
class EditorOpening {
  public:
    virtual ~EditorOpening() = default;
    // Shift+Space: the editor as it was left; the focus stays where it is.
    virtual void openWithContents() = 0;
    // Ctrl+Space: the editor on the selected entry, the focus in its name box.
    virtual void openOnSelected() = 0;
};

class LauncherKeys {
  public:
    // `target` is the editor's update slot, which follows the entries the
    // keys exchange.
    LauncherKeys(Launcher& launcher, EditorOpening& editor, EditTarget& target)
        : z_(launcher), editor_(editor), target_(target) {}

    // A key went down. A failure on the way is spoken as "Error"; what the
    // key had changed by then stays changed.
    void Form_KeyDown(int KeyCode, int Shift);

  private:
    void escape(int Shift);
    void dispatch(int KeyCode, int Shift);
    void digit(int shelf, int Shift);
    void arrow(int KeyCode, int Shift);
    void homeOrEnd(bool home, int Shift);
    void letter(int KeyCode, int Shift);

    // --- moving the selection ---
    void goToShelf(int shelf);
    void nextShelf(int direction);
    void nextOnShelf(int direction);
    void firstOrLastOnShelf(bool first);
    void firstOrLastOfAll(bool first);
    void jumpTo(int target, int slide);

    // --- moving the selected entry ---
    void moveToShelf(int shelf);
    void moveOneShelf(int direction);
    void exchange(int direction);
    void announceMove();

    // --- the rest ---
    void launch();
    void comeBackFromFailedLaunch();
    void changeRate(int step);
    void nextEngine();

    Launcher& z_;
    EditorOpening& editor_;
    EditTarget& target_;
};

}  // namespace thezorvel
