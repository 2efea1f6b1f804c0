#include "turvane/shell/turvane_window.h"

#include <QPalette>

#include "platform/sim/scenario_programs.h"
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/screen_centre.h"
#include "turvane/shell/startup.h"

namespace turvane {

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

}  // namespace

TurvaneWindow::TurvaneWindow(platform::Platform& platform)
    : ProgramWindow(platform.scheduler), shell_(platform) {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(kWindowWidth, kWindowHeight);
    platform.window.setCaption(kCaption);
}

void TurvaneWindow::Form_Load() {
    turvane::Form_Load(shell_);
}

void TurvaneWindow::Form_Activate() {
    measureScreenAndParkPointer(shell_);
}

void TurvaneWindow::Form_Resize() {
    measureScreenAndParkPointer(shell_);
}

void TurvaneWindow::Form_KeyDown(int KeyCode, int Shift) {
    turvane::Form_KeyDown(shell_, KeyCode, Shift);
}

void TurvaneWindow::Form_DblClick() {
    turvane::Form_DblClick(shell_);
}

std::unique_ptr<platform::ProgramWindow> makeTurvaneWindow(platform::Platform& platform) {
    return std::make_unique<TurvaneWindow>(platform);
}

}  // namespace turvane

SCENARIO_PROGRAM(turvane) {
    return turvane::makeTurvaneWindow(platform);
}
