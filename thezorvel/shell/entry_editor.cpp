/*
 * Builds the editor's controls as children of the panel, so Qt deletes them with it, and keeps
 * what they show in step with the panel's own state. Small helpers create the named controls; the
 * constructor runs them in Tab order, then sets the shelf, lays out and hides. Afterwards the save
 * mode and shelf change through their setters, which store the value before rewriting the captions
 * made from it.
 */
#include "thezorvel/shell/entry_editor.h"

#include "thezorvel/shell/field_bytes.h"
#include "thezorvel/shell/focus_framed_list.h"

namespace thezorvel {

namespace {

template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

// A screen reader reads a box by its label, without the label's colons.
QLineEdit* box(QWidget* parent, const char* name, QLabel* label) {
    QLineEdit* edit = named(new QLineEdit(parent), name);
    label->setBuddy(edit);
    // The label must already hold its text, since the accessible name is copied only here:
    // "Program path:" is read as "Program path".
    edit->setAccessibleName(label->text().remove(QLatin1Char(':')));
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    return named(new QPushButton(QString::fromUtf8(text), parent), name);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text) {
    QCheckBox* check = named(new QCheckBox(QString::fromUtf8(text), parent), name);
    // Ticked before EditorHandlers connects to toggled, so the starting state is not spoken.
    check->setChecked(true);
    return check;
}

}  // namespace

EntryEditor::EntryEditor(QWidget* parent) : QWidget(parent) {
    setObjectName("Frame1");
    // Created in the order Tab visits them; each label names the control after it.
    Label7 = label(this, "Label7", "Entry name:");
    Text1 = box(this, "Text1", Label7);
    Label1 = label(this, "Label1", "Program path:");
    Text2 = box(this, "Text2", Label1);
    Command1 = button(this, "Command1", "Browse for program");
    Label2 = label(this, "Label2",
                   "Additional arguments: (sometimes needed for emulators to load Roms)");
    Text3 = box(this, "Text3", Label2);
    Label3 = label(this, "Label3", "MP3 path: (plays when program is selected)");
    Text4 = box(this, "Text4", Label3);
    Command2 = button(this, "Command2", "Browse for MP3");
    Label4 = label(this, "Label4", "Wav path: (played when program is launched)");
    Text5 = box(this, "Text5", Label4);
    Command3 = button(this, "Command3", "Browse for Wav");
    Label5 = label(this, "Label5", "");
    Command5 = button(this, "Command5", "Set shelf");
    Check1 = checkBox(this, "Check1", "Name is read");
    Check2 = checkBox(this, "Check2", "MP3 loops");
    Command4 = button(this, "Command4", kAddCaption);
    Label6 = label(this, "Label6",
                   "List of programs already in your Zorvel: (Press Enter to edit, or Delete)");
    List1 = named(new FocusFramedList(this), "List1");
    Label6->setBuddy(List1);
    List1->setAccessibleName(Label6->text());
    linkForScreenReaders();
    // Needs Label5 and Command5 to exist, as it writes to both.
    setShelf(kFirstShelf);
    layOut();
    // An explicit hide keeps the panel hidden when its parent window is first shown.
    hide();
}

void EntryEditor::setListLines(const std::vector<std::string>& lines) {
    // Clearing also drops the current row and its highlight, so a caller that wants one marks it
    // again afterwards, as showWithList does.
    List1->clear();
    for (const std::string& line : lines) List1->addItem(shownListLine(line));
}

std::string EntryEditor::text(const QLineEdit* box) {
    return boxBytes(box);
}

void EntryEditor::setText(QLineEdit* box, const std::string& text) {
    showBytes(box, text);
}

std::string EntryEditor::caption(const QPushButton* button) const {
    return button->text().toStdString();
}

void EntryEditor::setSaveMode(SaveMode mode) {
    saveMode_ = mode;
    Command4->setText(QString::fromUtf8(mode == SaveMode::Update ? kUpdateCaption : kAddCaption));
}

void EntryEditor::setShelf(int shelf) {
    shelf_ = shelf;
    Label5->setText(QString::fromStdString(shelfCaption(shelf)));
    // Read back from the label, so the label has to be set first.
    Command5->setAccessibleDescription(Label5->text());
}

}  // namespace thezorvel
