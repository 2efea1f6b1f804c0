#include "thezorvel/shell/focus_framed_list.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace thezorvel {

// The list's own frame is painted here, around the rows' viewport; the
// focus frame goes over it.
bool FocusFramedList::event(QEvent* e) {
    const bool handled = QListWidget::event(e);
    if (e->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        const int width = std::max(frameWidth(), 1);
        for (int i = 0; i < width; ++i) painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    }
    return handled;
}

void FocusFramedList::focusInEvent(QFocusEvent* e) {
    QListWidget::focusInEvent(e);
    update();
}

void FocusFramedList::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    update();
}

}  // namespace thezorvel
