#include "platform/qt/program_window.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "platform/qt/key_codes.h"

namespace platform {

namespace {

int buttonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int mouseShift(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= ShiftKey;
    if (modifiers & Qt::ControlModifier) mask |= CtrlKey;
    if (modifiers & Qt::AltModifier) mask |= AltKey;
    return mask;
}

std::optional<VirtualKey> translate(const QKeyEvent* e, bool press) {
    return virtualKeyOf(
        KeyInput{e->key(), e->modifiers(), e->nativeScanCode(), press, e->isAutoRepeat()});
}

// A plain top-level widget reads to screen readers as a nameless filler; a
// program's window is a window (a frame), named by its caption.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(ProgramWindow::staticMetaObject.className())) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

ProgramWindow::ProgramWindow(Scheduler& scheduler) : QWidget(nullptr), scheduler_(scheduler) {
    static const bool described = (QAccessible::installFactory(windowAccessible), true);
    (void)described;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // moves without a button held reach Form_MouseMove too
    setAcceptDrops(true);
}

// --- entry points ---

void ProgramWindow::deliverLoad() {
    scheduler_.runHandler([this] { Form_Load(); });
}
void ProgramWindow::deliverActivate() {
    scheduler_.runHandler([this] { Form_Activate(); });
}
void ProgramWindow::deliverDeactivate() {
    scheduler_.runHandler([this] { Form_Deactivate(); });
}
void ProgramWindow::deliverResize() {
    scheduler_.runHandler([this] { Form_Resize(); });
}
void ProgramWindow::deliverKeyDown(int keyCode, int shift) {
    scheduler_.runHandler([=, this] { Form_KeyDown(keyCode, shift); });
}
void ProgramWindow::deliverKeyUp(int keyCode, int shift) {
    scheduler_.runHandler([=, this] { Form_KeyUp(keyCode, shift); });
}
void ProgramWindow::deliverMouseDown(int button, int shift, int x, int y) {
    scheduler_.runHandler([=, this] { Form_MouseDown(button, shift, x, y); });
}
void ProgramWindow::deliverMouseMove(int button, int shift, int x, int y) {
    scheduler_.runHandler([=, this] { Form_MouseMove(button, shift, x, y); });
}
void ProgramWindow::deliverMouseUp(int button, int shift, int x, int y) {
    scheduler_.runHandler([=, this] { Form_MouseUp(button, shift, x, y); });
}
void ProgramWindow::deliverDblClick() {
    scheduler_.runHandler([this] { Form_DblClick(); });
}
void ProgramWindow::deliverDrop(const std::string& control, const std::vector<std::string>& files) {
    scheduler_.runHandler([&, this] { Form_OLEDragDrop(control, files); });
}

// --- Qt events ---

bool ProgramWindow::event(QEvent* e) {
    if (!directInput_) {
        switch (e->type()) {
            case QEvent::WindowActivate:
                deliverActivate();
                break;
            case QEvent::WindowDeactivate:
                deliverDeactivate();
                break;
            case QEvent::WindowStateChange:
                // Minimizing and restoring reach the program as resizes: a
                // restored window parks the pointer and draws itself again.
                if (isMinimized() != minimized_) {
                    minimized_ = isMinimized();
                    deliverResize();
                }
                break;
            default:
                break;
        }
    }
    return QWidget::event(e);
}

void ProgramWindow::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if (directInput_) return;
    if (const auto key = translate(e, true)) deliverKeyDown(key->keyCode, key->shift);
}

void ProgramWindow::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (directInput_) return;
    if (const auto key = translate(e, false)) deliverKeyUp(key->keyCode, key->shift);
}

void ProgramWindow::mousePressEvent(QMouseEvent* e) {
    const int button = buttonCode(e->button());
    if (directInput_ || button == 0) return;
    buttons_ |= button;
    const QPoint p = e->position().toPoint();
    deliverMouseDown(button, mouseShift(e->modifiers()), p.x(), p.y());
}

void ProgramWindow::mouseMoveEvent(QMouseEvent* e) {
    if (directInput_) return;
    const QPoint p = e->position().toPoint();
    deliverMouseMove(buttons_, mouseShift(e->modifiers()), p.x(), p.y());
}

void ProgramWindow::mouseReleaseEvent(QMouseEvent* e) {
    const int button = buttonCode(e->button());
    if (directInput_ || button == 0) return;
    buttons_ &= ~button;
    const QPoint p = e->position().toPoint();
    deliverMouseUp(button, mouseShift(e->modifiers()), p.x(), p.y());
}

void ProgramWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a left double click is a DblClick, not a MouseDown,
    // so a double click acts once as itself (Turvane's Enter) and not as a
    // click besides; other buttons just press again.
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    if (directInput_) return;
    buttons_ |= 1;
    deliverDblClick();
}

void ProgramWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!directInput_) deliverResize();
}

void ProgramWindow::paintEvent(QPaintEvent* /*e*/) {
    scheduler_.runHandler([this] { Form_Paint(); });
}

void ProgramWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (!directInput_ && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void ProgramWindow::dropEvent(QDropEvent* e) {
    if (directInput_) return;
    std::vector<std::string> files;
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    }
    if (files.empty()) return;
    // The control is the named child under the drop point (a list's viewport
    // counts as its list); the window itself has no name.
    std::string control;
    for (QWidget* w = childAt(e->position().toPoint()); w && w != this; w = w->parentWidget()) {
        if (!w->objectName().isEmpty()) {
            control = w->objectName().toStdString();
            break;
        }
    }
    e->acceptProposedAction();
    deliverDrop(control, files);
}

void ProgramWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    if (directInput_) return;
    // Closing the window unloads the form and ends the program, from however
    // deep a wait the close arrived in.
    scheduler_.runHandler([this] {
        Form_Unload();
        scheduler_.endProgram();
    });
}

bool ProgramWindow::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    if (!focused || focused == this) return false;
    return QWidget::focusNextPrevChild(next);
}

}  // namespace platform
