// Turvane's one window: black, captioned "Brelin's Corlanth"; it turns its
// events into the shell's handlers and shows nothing the player needs.
#pragma once

#include <QImage>
#include <QPushButton>
#include <memory>

#include "platform/api/platform.h"
#include "platform/qt/program_window.h"
#include "turvane/engine/visual_map.h"
#include "turvane/shell/mouse_exploration.h"
#include "turvane/shell/shell.h"

namespace turvane {

class TurvaneWindow : public platform::ProgramWindow {
  public:
    explicit TurvaneWindow(platform::Platform& platform);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void Form_DblClick() override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_Paint() override;

    Shell& shell() { return shell_; }

    // The developer's test buttons: hidden, never focused, reached by no
    // key or click of a player.
    QPushButton* Command1;
    QPushButton* Command2;  // "dl"
    QPushButton* Command3;  // "ul"

  private:
    QPushButton* hiddenButton(const char* name, const char* caption, void (TopTenOnline::*click)());
    // The map view, painted into a picture that lasts from one redraw to the
    // next (the view fills every tile again rather than clearing).
    void drawscreen();

    Shell shell_;
    MouseExplorer explorer_;
    MapView mapView_;
    QImage picture_;
};

std::unique_ptr<platform::ProgramWindow> makeTurvaneWindow(platform::Platform& platform);

}  // namespace turvane
