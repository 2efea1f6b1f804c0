// Ombrisa's one window: black, with the beacon's walked path drawn in white
// for a sighted companion. It starts the game in its load and hands every
// key, mouse and resize event to the game; the game's tick runs on its own.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "ombrisa/engine/game.h"
#include "ombrisa/program/test_panel.h"
#include "platform/api/platform.h"
#include "platform/qt/program_window.h"

namespace ombrisa {

class OmbrisaWindow final : public platform::ProgramWindow, public GameWindow {
  public:
    explicit OmbrisaWindow(platform::Platform& platform);

    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void Form_KeyUp(int KeyCode, int Shift) override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;
    void Form_MouseUp(int Button, int Shift, double X, double Y) override;
    void Form_Paint() override;

    Game& game() { return game_; }
    TestPanel& testPanel() { return *Frame1; }

    // --- what the game needs of its window ---
    ScreenRect outerRect() const override;
    void clearDrawing() override;
    void drawCircle(double x, double y, double radius) override;

  private:
    [[noreturn]] void endWithMessage(const std::string& text);
    void showPointerOutsidePlay();

    platform::Platform& p_;
    QImage drawing_;  // kept between paints: the circles stay until cleared
    Game game_;
    TestPanel* Frame1;  // owned by the window, as its child
};

std::unique_ptr<platform::ProgramWindow> makeOmbrisaWindow(platform::Platform& platform);

}  // namespace ombrisa
