#include "ombrisa/program/ombrisa_window.h"

#include <QCoreApplication>
#include <QPainter>
#include <iostream>

#include "ombrisa/engine/files.h"
#include "platform/sim/scenario_programs.h"

namespace ombrisa {

namespace {

constexpr const char* kProgramName = "ombrisa";
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr const char* kNoSoundDevice =
    "Unable to start DirectSound. Check to see that your sound card is properly installed";

// Ombrisa keeps no log file of its own: its problems go to standard error.
void reportProblem(const std::string& problem) {
    std::cerr << kProgramName << ": " << problem << '\n';
}

}  // namespace

OmbrisaWindow::OmbrisaWindow(platform::Platform& platform)
    : ProgramWindow(platform.scheduler),
      p_(platform),
      game_(Services{platform.scheduler, platform.sound, platform.pointer, platform.random,
                     platform.voices, *this, platform.process.programFolder(), &reportProblem,
                     [this](const std::string& problem) { p_.dialogs.messageBox(problem); }}),
      Frame1(new TestPanel(this, platform.scheduler, game_)) {
    // A stroke's sums count move events: every one must arrive, none merged.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(kWindowWidth, kWindowHeight);
}

void OmbrisaWindow::Form_Load() {
    // A second copy ends before it opens any file or device, without a sound.
    if (p_.process.previousInstance(kProgramName)) p_.scheduler.endProgram();
    game_.removeLeftoverTemporaries();
    // The random generator comes seeded from the clock (a scenario's from its seed).
    game_.writeversion();
    p_.window.setCaption("Ombrisa and the Quendal (v" + game_.version + ") - by Brelin");
    game_.startvalues();
    try {
        p_.sound.checkOutput();
    } catch (const platform::SoundError& error) {
        // The box is where the player meets the reason; the report keeps it
        // beside the program's other problems.
        reportProblem(std::string("The sound output could not be opened: ") + error.what());
        endWithMessage(std::string(kNoSoundDevice) + ".  The sound system said: " + error.what());
    }
    try {
        game_.loadfiles();
    } catch (const WaypointsError& error) {
        // Training needs all ten paths; the message names the file and its fault.
        endWithMessage(error.what());
    } catch (const StartSoundError& missing) {
        endWithMessage(std::string("unable to find ") + missing.what());
    }
}

void OmbrisaWindow::endWithMessage(const std::string& text) {
    p_.dialogs.messageBox(text);
    p_.scheduler.endProgram();
}

void OmbrisaWindow::Form_Resize() {
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(Qt::black);
    if (!drawing_.isNull() && !resized.isNull()) QPainter(&resized).drawImage(0, 0, drawing_);
    drawing_ = resized;
    game_.Form_Resize(width(), height());
}

void OmbrisaWindow::Form_KeyDown(int KeyCode, int Shift) {
    game_.Form_KeyDown(KeyCode, Shift);
    showPointerOutsidePlay();
}

void OmbrisaWindow::Form_KeyUp(int KeyCode, int Shift) {
    game_.Form_KeyUp(KeyCode, Shift);
}

void OmbrisaWindow::Form_MouseDown(int Button, int Shift, double X, double Y) {
    game_.Form_MouseDown(Button, Shift, X, Y);
}

void OmbrisaWindow::Form_MouseMove(int Button, int Shift, double X, double Y) {
    game_.Form_MouseMove(Button, Shift, X, Y);
}

void OmbrisaWindow::Form_MouseUp(int Button, int Shift, double X, double Y) {
    game_.Form_MouseUp(Button, Shift, X, Y);
}

// While a level is played the pointer only ever sits at the window centre, so
// it is hidden; in training a sighted companion may follow it to the beacon.
void OmbrisaWindow::showPointerOutsidePlay() {
    if (game_.levels.level > 0 && game_.menu.menustate == 0)
        setCursor(Qt::BlankCursor);
    else
        unsetCursor();
}

void OmbrisaWindow::Form_Paint() {
    QPainter painter(this);
    if (!drawing_.isNull()) painter.drawImage(0, 0, drawing_);
}

// The outer window's corner with the drawing area's size: the centre lies in
// the window whatever its frame, and on a desktop that draws no frame it is
// the drawing area's own centre.
ScreenRect OmbrisaWindow::outerRect() const {
    return {pos().x(), pos().y(), width(), height()};
}

void OmbrisaWindow::clearDrawing() {
    drawing_.fill(Qt::black);
    update();
}

void OmbrisaWindow::drawCircle(double x, double y, double radius) {
    if (drawing_.isNull()) return;
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    painter.drawEllipse(QPointF(x, y), radius, radius);
    update();
}

std::unique_ptr<platform::ProgramWindow> makeOmbrisaWindow(platform::Platform& platform) {
    return std::make_unique<OmbrisaWindow>(platform);
}

}  // namespace ombrisa

SCENARIO_PROGRAM(ombrisa) {
    return ombrisa::makeOmbrisaWindow(platform);
}
