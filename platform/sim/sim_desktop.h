// The simulated desktop around a program's window: the 1024 x 768 screen with
// the window's client area covering it from (0, 0), the pointer, the held
// buttons and modifier keys, and whether the window is active or minimized.
// It turns the player's input into the window's handlers, as the real desktop
// and Qt would, and the program's own requests into the events they cause.
#pragma once

#include <string>
#include <vector>

#include "platform/api/pointer.h"
#include "platform/qt/program_window.h"
#include "platform/sim/sim_event_loop.h"

namespace platform {

class SimDesktop {
  public:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    explicit SimDesktop(SimEventLoop& loop) : loop_(loop) {}

    // The window takes its events from here from now on. Null: no window (yet).
    void setWindow(ProgramWindow* window);

    // Load, then the window is shown at screen size and activated.
    void start();

    // --- the player's input, each delivered at once ---
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    void moveTo(int x, int y);
    void buttonDown(int button);
    void buttonUp(int button);
    // The second press of a double click (the window's DblClick); a whole
    // double click is down, up, this, up.
    void doubleClick();
    void drop(const std::string& control, const std::vector<std::string>& files);
    void focusOut();
    void focusIn();
    void minimize();
    void restore();
    void resize(int width, int height);

    // --- the program's requests; the window hears of them with the next events ---
    // Clamped to the screen; a move that changes the position gives a mouse move.
    void placePointer(int x, int y);
    void requestMinimize();
    // Restored when minimized, and activated.
    void requestRestore();
    void requestButton(int button, bool down);

    Point pointer() const { return pointer_; }
    bool active() const { return active_ && !minimized_; }
    bool minimized() const { return minimized_; }

  private:
    static Point clampToScreen(int x, int y);
    int mouseShift() const { return heldModifiers_; }

    SimEventLoop& loop_;
    ProgramWindow* window_ = nullptr;
    Point pointer_{kScreenWidth / 2, kScreenHeight / 2};
    int buttons_ = 0;
    int heldModifiers_ = 0;
    bool active_ = false;
    bool minimized_ = false;
};

}  // namespace platform
