// Turvane's one window: black, captioned "Brelin's Corlanth"; it turns its
// events into the shell's handlers and shows nothing the player needs.
#pragma once

#include <memory>

#include "platform/api/platform.h"
#include "platform/qt/program_window.h"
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

    Shell& shell() { return shell_; }

  private:
    Shell shell_;
};

std::unique_ptr<platform::ProgramWindow> makeTurvaneWindow(platform::Platform& platform);

}  // namespace turvane
