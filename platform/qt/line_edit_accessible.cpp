#include "platform/qt/line_edit_accessible.h"

#include <QFontMetrics>
#include <QStringList>
#include <QValidator>
#include <algorithm>

#include "platform/qt/text_boundaries.h"

namespace platform {

namespace {

// The caret rectangle a QLineEdit gives input methods starts this many pixels
// left of the caret itself (Qt draws and reports it with room either side).
constexpr int kCaretRectLead = 5;

int clamped(int offset, int length) {
    return std::clamp(offset, 0, length);
}

// Qt's conventions for an offset a reader asks of: -1 is the end of the
// text, -2 the caret.
int namedOffset(int offset, int length, int caret) {
    if (offset == -1) return length;
    if (offset == -2) return caret;
    return offset;
}

QString lookUp(const QString& text, int caret, int offset, QAccessible::TextBoundaryType boundary,
               TextSide side, int* startOffset, int* endOffset) {
    offset = namedOffset(offset, static_cast<int>(text.size()), caret);
    const TextSpan span = textSpan(text, boundary, side, offset);
    *startOffset = span.start;
    *endOffset = span.end;
    if (span.start < 0) return {};
    return text.mid(span.start, span.end - span.start);
}

// An attribute value as IAccessible2 writes them: no separators inside.
QString attributeValue(QString value) {
    return value.remove(QLatin1Char(';')).remove(QLatin1Char(':')).trimmed();
}

}  // namespace

LineEditAccessible::LineEditAccessible(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(QString)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* LineEditAccessible::box() const {
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::shown() const {
    return box()->echoMode() == QLineEdit::Normal ? box()->text() : box()->displayText();
}

// --- the object ---

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        const QString value = shown();
        if (!value.isEmpty()) return value;
    }
    return QAccessibleWidget::text(t);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    edit(text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    if (box()->echoMode() != QLineEdit::Normal) state.passwordEdit = true;
    state.selectableText = true;
    if (box()->completer()) state.supportsAutoCompletion = true;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

// --- its text ---

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString all = shown();
    const int length = static_cast<int>(all.size());
    if (endOffset == -1) endOffset = length;
    const int start = clamped(startOffset, length);
    const int end = clamped(endOffset, length);
    if (end <= start) return {};
    return all.mid(start, end - start);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(shown().size());
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return lookUp(shown(), cursorPosition(), offset, boundaryType, TextSide::Before, startOffset,
                  endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return lookUp(shown(), cursorPosition(), offset, boundaryType, TextSide::At, startOffset,
                  endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return lookUp(shown(), cursorPosition(), offset, boundaryType, TextSide::After, startOffset,
                  endOffset);
}

// One run of the box's font over the whole text.
QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int length = characterCount();
    offset = namedOffset(offset, length, cursorPosition());
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = length;
    const QFont font = box()->font();
    QStringList parts;
    const QString family = attributeValue(font.family());
    if (!family.isEmpty()) parts << QStringLiteral("font-family:") + family;
    if (font.pointSizeF() > 0) {
        parts << QStringLiteral("font-size:%1pt").arg(font.pointSizeF());
    }
    if (font.bold()) parts << QStringLiteral("font-weight:bold");
    if (font.italic()) parts << QStringLiteral("font-style:italic");
    return parts.join(QLatin1Char(';'));
}

// --- caret and selection ---

int LineEditAccessible::cursorPosition() const {
    return clamped(box()->cursorPosition(), characterCount());
}

void LineEditAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(clamped(position, static_cast<int>(box()->text().size())));
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // None: -1, which Qt's bridge answers as an empty selection at the caret.
    *startOffset = *endOffset = -1;
    if (selectionIndex != 0 || !box()->hasSelectedText()) return;
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

int LineEditAccessible::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) box()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const int length = static_cast<int>(box()->text().size());
    if (endOffset == -1) endOffset = length;
    const int start = clamped(startOffset, length);
    const int end = clamped(endOffset, length);
    // A selection made backwards keeps the caret at its start.
    box()->setSelection(start, end - start);
}

// --- geometry ---

// Measured from the caret, which the box places for input methods, so that
// the box's margins and scrolling count.
QRect LineEditAccessible::characterRect(int offset) const {
    const QString all = shown();
    const int length = static_cast<int>(all.size());
    if (offset < 0 || offset >= length) return {};
    const TextSpan character = textSpan(all, QAccessible::CharBoundary, TextSide::At, offset);
    QLineEdit* const b = box();
    const QFontMetrics metrics(b->font());
    const QRect caret = b->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretAt = clamped(b->cursorPosition(), length);
    const int originX = caret.x() + kCaretRectLead - metrics.horizontalAdvance(all.left(caretAt));
    const int x = originX + metrics.horizontalAdvance(all.left(character.start));
    const int width =
        metrics.horizontalAdvance(all.mid(character.start, character.end - character.start));
    const QRect local(x, caret.y(), std::max(width, 1), caret.height());
    return QRect(b->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    QLineEdit* const b = box();
    const QPoint local = b->mapFromGlobal(point);
    if (!b->rect().contains(local)) return -1;
    // The box gives the caret position nearest the point: past the middle of
    // a character, the one after it.
    const int nearest = clamped(b->cursorPositionAt(local), characterCount());
    if (nearest > 0 && characterRect(nearest - 1).contains(point)) {
        return textSpan(shown(), QAccessible::CharBoundary, TextSide::At, nearest - 1).start;
    }
    return nearest;
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The box scrolls to show its caret: the end first, then the start.
    const int length = static_cast<int>(box()->text().size());
    box()->setCursorPosition(clamped(endIndex, length));
    box()->setCursorPosition(clamped(startIndex, length));
}

// --- editing ---

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    const int at = clamped(offset, static_cast<int>(box()->text().size()));
    replaceText(at, at, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QString all = box()->text();
    const int length = static_cast<int>(all.size());
    if (endOffset == -1) endOffset = length;
    const int start = clamped(startOffset, length);
    const int end = std::max(start, clamped(endOffset, length));
    edit(all.replace(start, end - start, text));
}

void LineEditAccessible::edit(const QString& text) {
    QLineEdit* const b = box();
    if (b->isReadOnly()) return;
    if (const QValidator* validator = b->validator()) {
        QString candidate = text;
        int position = 0;
        if (validator->validate(candidate, position) == QValidator::Invalid) return;
    }
    b->setText(text);
}

// --- the factory ---

QAccessibleInterface* lineEditAccessibleFactory(const QString& /*className*/, QObject* object) {
    // Asked for every class of an object from its own down to QObject: any
    // QLineEdit, whatever class it is made as (QFileDialog's name box is a
    // QLineEdit of its own class), gets this one at the first ask.
    if (auto* box = qobject_cast<QLineEdit*>(object)) return new LineEditAccessible(box);
    return nullptr;
}

void installLineEditAccessible() {
    static const bool installed = (QAccessible::installFactory(lineEditAccessibleFactory), true);
    (void)installed;
}

}  // namespace platform
