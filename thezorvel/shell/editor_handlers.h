// What the entry editor Frame1 does: its openers, the speech of each control
// as it takes the focus, the browse buttons' file dialogs, the set-shelf box,
// saving in add and update mode, the list's keys and hideframe. Keys the
// editor's controls leave unhandled stop at the panel and never reach the
// launcher's keys.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "thezorvel/engine/entry_editing.h"
#include "thezorvel/engine/launcher.h"
#include "thezorvel/engine/launcher_keys.h"
#include "thezorvel/shell/entry_editor.h"

namespace thezorvel {

class EditorHandlers : public QObject, public EditorOpening {
  public:
    // `window` holds the editor and takes the focus back when it closes;
    // `target` is the slot an update writes to.
    EditorHandlers(EntryEditor& frame, Launcher& launcher, QWidget& window, EditTarget& target);

    // --- openers ---
    void openWithContents() override;
    void openOnSelected() override;
    // A file dropped on the window: a new entry for it, the focus left alone.
    void openForNewFile(const std::string& path);

    // Closes the editor: the shelf sound, and the selected entry's preview
    // fades in again.
    void hideframe();

    // A control of the shown editor holds the keyboard focus.
    bool holdsFocus() const { return focusedControl() != nullptr; }
    // Tab on the window while the editor shows: the focus goes into the
    // editor, to its first control (its last with Shift).
    void tabInto(int Shift);
    // A key the window received while the editor holds the focus, as the
    // scenario runner delivers every key: it goes to the focused control.
    // (A real key the control leaves stops at the panel, so it never comes
    // round to the window again.)
    void keyToFocusedControl(int KeyCode, int Shift, bool press);

    // --- the controls' handlers ---
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Check1_Click();
    void Check2_Click();
    // True when the key was the list's to handle.
    bool List1_KeyDown(int KeyCode, int Shift);

    EditorFields fields() const;
    void setFields(const EditorFields& fields);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectControls();
    void runHandler(const std::function<void()>& handler);
    bool controlKeyDown(QWidget* control, int KeyCode, int Shift);

    // --- focus ---
    QWidget* focusedControl() const;
    void showFocusMarks();
    void focusOn(QWidget* control);
    void focusMoved();
    void focusAround(QWidget* control, const std::function<void()>& fill);
    void moveFocus(QWidget* from, bool forward);
    void gotFocus(QWidget* control);
    void lostFocus(QWidget* control);
    std::string labelOf(const QLineEdit* box) const;

    // --- editing ---
    void showWithList(const std::string& spoken);
    void browse(QLineEdit* box, const char* filter, const char* title);
    void loadEntry(int slot);
    void resetForNewEntry();
    void removeSelected();
    int highlightedSlot() const;
    void sayCheck(const QCheckBox* check, const char* ticked, const char* cleared);
    QWidget* boxOf(EditorBox box) const;
    int speechmode() const { return z_.speech.state().speechmode; }

    EntryEditor& f_;
    Launcher& z_;
    QWidget& window_;
    EditTarget& target_;
    std::vector<QWidget*> tabOrder_;
    std::vector<QLineEdit*> boxes_;
    QPointer<QWidget> lastFocus_;
    bool focusHandlersHeld_ = false;
};

}  // namespace thezorvel
