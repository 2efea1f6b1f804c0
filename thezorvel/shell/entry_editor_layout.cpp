// How the entry editor looks and what it tells screen readers: an opaque
// panel over the window's spoken text, two columns at their natural heights
// (the boxes on the left, the shelf, flags, save button and list on the
// right) in a scroll area for windows too small to hold them, and the shelf
// and the list's current row given to the controls a screen reader reads.
#include <QApplication>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "thezorvel/shell/entry_editor.h"

namespace thezorvel {

namespace {

constexpr int kListRows = 6;  // the list shows at least this many rows

QHBoxLayout* row(std::initializer_list<QWidget*> controls) {
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls) line->addWidget(control);
    return line;
}

QVBoxLayout* column(std::initializer_list<QWidget*> controls) {
    auto* stack = new QVBoxLayout;
    for (QWidget* control : controls) stack->addWidget(control);
    return stack;
}

}  // namespace

void EntryEditor::layOut() {
    // The window is painted black for its spoken text; the panel keeps to
    // the desktop's own colours and covers that text.
    setPalette(QApplication::palette());
    setAutoFillBackground(true);

    for (QLabel* wrapped : {Label2, Label6}) wrapped->setWordWrap(true);
    // The list takes the height left over, and never less than a few rows;
    // its own fixed wish would push the editor past the window's height.
    List1->setMinimumHeight(kListRows * fontMetrics().lineSpacing() + 2 * List1->frameWidth());
    List1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    QVBoxLayout* boxes = column({Label7, Text1, Label1});
    boxes->addLayout(row({Text2, Command1}));
    boxes->addWidget(Label2);
    boxes->addWidget(Text3);
    boxes->addWidget(Label3);
    boxes->addLayout(row({Text4, Command2}));
    boxes->addWidget(Label4);
    boxes->addLayout(row({Text5, Command3}));
    boxes->addStretch();

    QVBoxLayout* rest = new QVBoxLayout;
    rest->addLayout(row({Label5, Command5}));
    for (QWidget* control : std::initializer_list<QWidget*>{Check1, Check2, Command4, Label6})
        rest->addWidget(control);
    rest->addWidget(List1, 1);

    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->addLayout(boxes, 3);
    columns->addLayout(rest, 2);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("Frame1Scroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);  // Tab keeps to the controls
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroll_);

    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepFocusInView(now); });
}

void EntryEditor::keepFocusInView(QWidget* focused) {
    if (focused && isAncestorOf(focused)) scroll_->ensureWidgetVisible(focused);
}

void EntryEditor::linkForScreenReaders() {
    // A list read on its own says its current row, not only how many it holds.
    connect(List1, &QListWidget::currentRowChanged, this,
            [this](int row) { describeListRow(row); });
}

void EntryEditor::describeListRow(int row) {
    const QListWidgetItem* item = row >= 0 ? List1->item(row) : nullptr;
    List1->setAccessibleDescription(item ? item->text() : QString());
}

void EntryEditor::markListRow(int row) {
    {
        // The list's own reaction to the change is what announces it.
        const QSignalBlocker quiet(List1->selectionModel());
        List1->setCurrentRow(row);
    }
    describeListRow(row);
    if (QListWidgetItem* item = List1->item(row)) List1->scrollToItem(item);
    List1->viewport()->update();
}

void EntryEditor::showLaidOut() {
    show();
    layout()->activate();
    scroll_->widget()->layout()->activate();
}

}  // namespace thezorvel
