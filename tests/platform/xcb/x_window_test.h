// A real ProgramWindow on a private Xvfb server, holding the keyboard focus,
// that logs the key handlers it receives; keys are typed through XTest. The
// process's one QApplication is on that server for the whole suite.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/program_window.h"
#include "tests/common/fakes.h"
#include "tests/support/child_process.h"

// After gtest and Qt: Xlib defines None, Bool and Status as macros.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {

class KeyLog final : public ProgramWindow {
  public:
    using ProgramWindow::ProgramWindow;
    void Form_KeyDown(int KeyCode, int /*Shift*/) override {
        events.push_back("down " + std::to_string(KeyCode));
    }
    void Form_KeyUp(int KeyCode, int /*Shift*/) override {
        events.push_back("up " + std::to_string(KeyCode));
    }
    std::vector<std::string> events;
};

// Handles Qt's events until `done` or the time is up; says whether `done`.
inline bool handleEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;  // wakes the wait below when no event comes
    tick.start(5);
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class XWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        server_ = new testsupport::ChildProcess(
            {"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
        const std::string number = server_->readLine(10000);
        if (number.empty()) return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Qt's accessibility bridge on xcb joins the accessibility bus it
        // finds through these: the user's screen reader would meet the
        // test's window there. No session bus, no accessibility bus.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        unsetenv("AT_SPI_BUS_ADDRESS");
        static int argc = 1;
        static char name[] = "x_window_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        display_ = XOpenDisplay(nullptr);
    }

    static void TearDownTestSuite() {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        delete app_;
        app_ = nullptr;
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "needs Xvfb";
        window_ = std::make_unique<KeyLog>(scheduler_);
        window_->resize(100, 100);
        window_->show();
        ASSERT_TRUE(handleEventsUntil([&] { return window_->windowHandle()->isExposed(); }));
        window_->activateWindow();
        ASSERT_TRUE(handleEventsUntil(
            [&] { return QGuiApplication::focusWindow() == window_->windowHandle(); }));
    }

    void key(KeySym symbol, bool down) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), down, CurrentTime);
        XFlush(display_);
    }

    static inline testsupport::ChildProcess* server_ = nullptr;
    static inline QApplication* app_ = nullptr;
    static inline Display* display_ = nullptr;
    testing_fakes::StillEventLoop loop_;
    Scheduler scheduler_{loop_};
    std::unique_ptr<KeyLog> window_;  // made once the application is there
};

}  // namespace platform
