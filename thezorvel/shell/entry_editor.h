// Frame1, the entry editor: the launcher's only visible panel, with boxes for
// an entry's name and paths, browse and shelf buttons, the two flag check
// boxes, the save button and the list of all entries, in the order Tab visits
// them. Real Qt controls, each named as the program names it, so screen
// readers can read the panel too. Hidden until one of its openers shows it.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <string>
#include <vector>

#include "thezorvel/engine/entry_editing.h"

namespace thezorvel {

inline constexpr const char* kAddCaption = "Add to your Zorvel";
inline constexpr const char* kUpdateCaption = "Update";

class EntryEditor : public QWidget {
  public:
    explicit EntryEditor(QWidget* parent);

    // Shown by its openers, hidden by hideframe; a test of what the program
    // did, not of what the screen shows.
    bool shown() const { return !isHidden(); }

    // Shows the editor with every control at its place, so that the focus
    // given next lands on a laid-out control, as a screen reader needs.
    void showLaidOut();

    // Makes a row of the list current and highlighted without a word to
    // screen readers: the list would announce its new row as a focus even
    // while another control holds the focus.
    void markListRow(int row);

    // Replaces the list with one row per list line.
    void setListLines(const std::vector<std::string>& lines);

    static std::string text(const QLineEdit* box);
    static void setText(QLineEdit* box, const std::string& text);
    std::string caption(const QPushButton* button) const;

    // What a save does, which the save button's caption shows.
    SaveMode saveMode() const { return saveMode_; }
    void setSaveMode(SaveMode mode);
    // The shelf a save stores, which the "Place on shelf: N" label shows and
    // the set-shelf button's screen reader description repeats.
    int shelf() const { return shelf_; }
    void setShelf(int shelf);

    QLabel* Label7;
    QLineEdit* Text1;
    QLabel* Label1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QLabel* Label2;
    QLineEdit* Text3;
    QLabel* Label3;
    QLineEdit* Text4;
    QPushButton* Command2;
    QLabel* Label4;
    QLineEdit* Text5;
    QPushButton* Command3;
    QLabel* Label5;
    QPushButton* Command5;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* Command4;
    QLabel* Label6;
    QListWidget* List1;

  private:
    // In entry_editor_layout.cpp.
    void layOut();
    void linkForScreenReaders();
    void keepFocusInView(QWidget* focused);
    void describeListRow(int row);

    QScrollArea* scroll_ = nullptr;
    // Held here and only shown by the controls, so a reworded caption never
    // changes what a save does.
    SaveMode saveMode_ = SaveMode::Add;
    int shelf_ = kFirstShelf;
};

}  // namespace thezorvel
