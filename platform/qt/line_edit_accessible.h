// What screen readers read of every text box (QLineEdit): the project's own
// accessible interface in place of Qt's, whose word and sentence lookups spin
// forever at the end of a text (Qt 6.4: Orca's Ctrl+Left or Ctrl+Right in a
// box froze the program), and whose text attributes came in empty runs that
// Orca joined into a text one character short ("Bet." for "Beta"). Lookups
// follow text_boundaries.h; the attributes are one run over the whole text.
// Everything else a reader asks of a box stays as Qt gives it: its name
// (accessible name or label), description, role (editable text), states,
// caret, selection, character positions, editing, actions. A password box
// reads as what it shows, never as its text; a read-only box refuses edits.
//
// installLineEditAccessible() puts it in place for every QLineEdit of the
// process, those inside Qt's own dialogs (QInputDialog, QFileDialog) too;
// runProgram calls it right after making the application, before any box
// exists.
#pragma once

#include <QAccessibleWidget>
#include <QLineEdit>

namespace platform {

class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QLineEdit* box);

    // --- the object ---
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // --- its text, in UTF-16 offsets of what the box shows ---
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    // One selection at most, index 0.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // --- editing; a read-only box refuses, its validator has its say ---
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

  private:
    QLineEdit* box() const;
    // What the box shows: its text, or for a password box its echo.
    QString shown() const;
    // Puts text in the box unless it is read-only or its validator refuses it.
    void edit(const QString& text);
};

// The interface factory (QAccessible::installFactory): a LineEditAccessible
// for any QLineEdit, whatever its own class; nothing for other objects.
QAccessibleInterface* lineEditAccessibleFactory(const QString& className, QObject* object);

// Installs the factory, once however often it is called. Call it before the
// first box is read: Qt keeps the interface it made first for each object.
void installLineEditAccessible();

}  // namespace platform
