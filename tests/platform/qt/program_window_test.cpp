/*
 * Checks how a program window turns Qt key, mouse and close events into calls of its Form
 * handlers. A recording subclass overrides those handlers and adds one line of text per call, and
 * the fixture builds the Qt events and sends them with sendEvent. That call returns only after the
 * event is handled, so a test can compare the whole list, order included, straight away. The
 * scheduler runs on a fake loop, which lets the closing test see the quit request without a real
 * loop.
 */
#include "platform/qt/program_window.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "tests/common/fakes.h"
#include "tests/platform/qt_app.h"

namespace platform {
namespace {

class RecordingWindow final : public ProgramWindow {
  public:
    using ProgramWindow::ProgramWindow;
    void Form_KeyDown(int KeyCode, int Shift) override { log("down", KeyCode, Shift); }
    void Form_KeyUp(int KeyCode, int Shift) override { log("up", KeyCode, Shift); }
    void Form_MouseDown(int Button, int Shift, double X, double Y) override {
        log("mousedown", Button, Shift, X, Y);
    }
    void Form_MouseMove(int Button, int Shift, double X, double Y) override {
        log("mousemove", Button, Shift, X, Y);
    }
    void Form_MouseUp(int Button, int Shift, double X, double Y) override {
        log("mouseup", Button, Shift, X, Y);
    }
    void Form_DblClick() override { events.push_back("dblclick"); }
    void Form_Unload() override { events.push_back("unload"); }

    std::vector<std::string> events;

  private:
    // The position is added only when x is not negative, so key events, which leave x at -1, get
    // the short form: ("down", 9, 0) gives "down 9 0", while ("mousedown", 1, 1, 10, 20) gives
    // "mousedown 1 1 10 20". Fractions are cut off.
    void log(const char* what, int a, int b, double x = -1, double y = -1) {
        std::string e = std::string(what) + ' ' + std::to_string(a) + ' ' + std::to_string(b);
        if (x >= 0) e += ' ' + std::to_string(int(x)) + ' ' + std::to_string(int(y));
        events.push_back(e);
    }
};

class ProgramWindowTest : public ::testing::Test, public test::WithQtApp {
  protected:
    // The event's text is left empty, so the code a handler gets has to come from the Qt key
    // itself.
    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods, bool repeat = false) {
        QKeyEvent e(type, qtKey, mods, QString(), repeat);
        QCoreApplication::sendEvent(&window, &e);
    }
    // `button` is the one that changed and `held` the set down after the event, so a release
    // passes NoButton as `held` and a move passes it as `button`. Shift is always held, hence the
    // 1 as second number in the recorded mouse lines.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
        QMouseEvent e(type, at, window.mapToGlobal(at), button, held, Qt::ShiftModifier);
        QCoreApplication::sendEvent(&window, &e);
    }

    // Each member is built from the one before it, so the order must stay. The base WithQtApp is
    // constructed earlier still, so the application exists before the window.
    testing_fakes::StillEventLoop loop;
    Scheduler scheduler{loop};
    RecordingWindow window{scheduler};
};

TEST_F(ProgramWindowTest, TabAndShiftTabReachTheHandlers) {
    key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    key(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    // Qt reports Shift+Tab as a key of its own, which must still arrive as 9, with the shift as
    // second number.
    key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window.events, (std::vector<std::string>{"down 9 0", "up 9 0", "down 9 1"}));
}

TEST_F(ProgramWindowTest, AutoRepeatGivesRepeatedKeyDownsAndOneKeyUp) {
    key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // Auto-repeat comes as flagged releases and presses in turn. The two flagged releases must be
    // dropped and the flagged presses kept, so three of each give three downs and one up.
    key(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, true);
    key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, true);
    key(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, true);
    key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, true);
    key(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"down 37 0", "down 37 0", "down 37 0", "up 37 0"}));
}

TEST_F(ProgramWindowTest, MouseEventsCarryButtonsShiftAndClientPixels) {
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {10, 20});
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {11, 21});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {12, 22});
    // Qt sends this in place of the second press, so no mousedown is expected, but the release
    // after it still counts.
    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {12, 22});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {12, 22});
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {1, 2});
    // No button changed here, so the expected 2 can come only from the held set.
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {3, 4});
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"mousedown 1 1 10 20", "mousemove 1 1 11 21",
                                        "mouseup 1 1 12 22", "dblclick", "mouseup 1 1 12 22",
                                        "mousedown 2 1 1 2", "mousemove 2 1 3 4"}));
}

TEST_F(ProgramWindowTest, DirectInputIgnoresQtInput) {
    window.setDirectInput(true);
    key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {1, 1});
    // This path stays open in direct input, so the single line shows that the key and click above
    // were dropped, not that the handlers are dead.
    window.deliverKeyDown(66, 0);
    EXPECT_EQ(window.events, (std::vector<std::string>{"down 66 0"}));
}

TEST_F(ProgramWindowTest, ClosingUnloadsAndEndsTheProgram) {
    QCloseEvent e;
    QCoreApplication::sendEvent(&window, &e);
    EXPECT_EQ(window.events, (std::vector<std::string>{"unload"}));
    EXPECT_TRUE(scheduler.ended());
    EXPECT_TRUE(loop.quitCalled);
}

}  // namespace
}  // namespace platform
