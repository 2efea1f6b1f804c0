// The editor's list of entries, framed in the highlight colour while it holds
// the focus. The desktop style marks a focused list only by a faint outline
// of its current row, and a list without rows not at all, where the boxes
// and buttons around it show a clear frame.
#pragma once

#include <QListWidget>

namespace thezorvel {

class FocusFramedList : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace thezorvel
