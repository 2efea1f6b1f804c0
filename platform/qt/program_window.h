// The base of every program's window: a Qt widget that turns window events
// into the program's handlers (Form_Load, Form_KeyDown, ...), one per kind of
// event, and nothing more. Real runs feed it Qt events; the scenario runner
// calls the deliver* entry points directly. Every handler runs through the scheduler's
// runHandler, so the program can end from any depth.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "platform/api/keys.h"
#include "platform/api/scheduler.h"

namespace platform {

// Twips (1/1440 inch) per screen pixel at 96 dots per inch, for sizes given
// in twips.
constexpr int kTwipsPerPixel = 15;

class ProgramWindow : public QWidget {
    // Its own class name lets screen readers be told it is a window.
    Q_OBJECT

  public:
    explicit ProgramWindow(Scheduler& scheduler);

    // --- the program's handlers; coordinates are client pixels ---
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_KeyDown(int /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_KeyUp(int /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
    virtual void Form_MouseMove(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
    virtual void Form_MouseUp(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {}
    virtual void Form_DblClick() {}
    // Files dropped on the window (control empty) or on a named control.
    virtual void Form_OLEDragDrop(const std::string& /*control*/,
                                  const std::vector<std::string>& /*files*/) {}
    virtual void Form_Paint() {}
    virtual void Form_Unload() {}

    // --- entry points for events; each runs the handler through the scheduler ---
    void deliverLoad();
    void deliverActivate();
    void deliverDeactivate();
    void deliverResize();
    void deliverKeyDown(int keyCode, int shift);
    void deliverKeyUp(int keyCode, int shift);
    void deliverMouseDown(int button, int shift, int x, int y);
    void deliverMouseMove(int button, int shift, int x, int y);
    void deliverMouseUp(int button, int shift, int x, int y);
    void deliverDblClick();
    void deliverDrop(const std::string& control, const std::vector<std::string>& files);

    Scheduler& scheduler() { return scheduler_; }

    // The scenario runner feeds every window and input event through the
    // deliver* entry points; Qt's own ones are then ignored, so that each event
    // arrives once and at its scripted time. Painting still goes through Qt.
    void setDirectInput(bool direct) { directInput_ = direct; }

  protected:
    // Qt events, translated to virtual-key codes and the handlers above.
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Tab and Shift+Tab reach the handlers unless a child control has the focus.
    bool focusNextPrevChild(bool next) override;

  private:
    Scheduler& scheduler_;
    int buttons_ = 0;
    bool directInput_ = false;
    bool minimized_ = false;
};

}  // namespace platform
