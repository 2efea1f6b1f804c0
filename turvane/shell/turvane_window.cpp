#include "turvane/shell/turvane_window.h"

#include <QPainter>
#include <QPalette>
#include <QScreen>

#include "platform/sim/scenario_programs.h"
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/map_painter.h"
#include "turvane/shell/play_services.h"
#include "turvane/shell/screen_centre.h"
#include "turvane/shell/startup.h"

namespace turvane {

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

}  // namespace

TurvaneWindow::TurvaneWindow(platform::Platform& platform)
    : ProgramWindow(platform.scheduler), shell_(platform), mapView_(font().pointSizeF()) {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    resize(kWindowWidth, kWindowHeight);
    platform.window.setCaption(kCaption);
    // The pointer only ever sits at the screen centre, where the window must
    // be to hear its movements: the window covers the screen, and the mouse
    // is read as relative motion.
    if (const QScreen* desktop = screen()) setGeometry(desktop->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
    setCursor(Qt::BlankCursor);
    shell_.drawscreen = [this] { drawscreen(); };
    Command1 = hiddenButton("Command1", "Command1", &TopTenOnline::Command1_Click);
    Command2 = hiddenButton("Command2", "dl", &TopTenOnline::Command2_Click);
    Command3 = hiddenButton("Command3", "ul", &TopTenOnline::Command3_Click);
}

QPushButton* TurvaneWindow::hiddenButton(const char* name, const char* caption,
                                         void (TopTenOnline::*click)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromUtf8(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    QObject::connect(button, &QPushButton::clicked, this, [this, click] {
        shell_.platform.scheduler.runHandler([this, click] { (shell_.topTen.*click)(); });
    });
    return button;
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

// Positions are read from the pointer layer in screen pixels rather than
// taken from the event, whose pixels are the window's own.
void TurvaneWindow::Form_MouseMove(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {
    KeyServices services = keyServices(shell_);
    explorer_.Form_MouseMove(services, shell_.platform.pointer.position());
}

void TurvaneWindow::Form_MouseDown(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
    turvane::Form_MouseDown(shell_, Button);
}

void TurvaneWindow::drawscreen() {
    // Before the first map there is nothing to draw, and nothing to repaint.
    if (shell_.state.map.mapwidth == 0) return;
    if (picture_.size() != size()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
        picture_.fill(Qt::black);
    }
    if (picture_.isNull()) return;
    QPainter painter(&picture_);
    painter.setFont(font());
    QtMapPainter mapPainter(painter);
    mapView_.drawscreen(shell_.state, mapPainter, width(), height());
    update();
}

void TurvaneWindow::Form_Paint() {
    QPainter painter(this);
    if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

std::unique_ptr<platform::ProgramWindow> makeTurvaneWindow(platform::Platform& platform) {
    return std::make_unique<TurvaneWindow>(platform);
}

}  // namespace turvane

SCENARIO_PROGRAM(turvane) {
    return turvane::makeTurvaneWindow(platform);
}
