// Whether the keyboard is in the program as a text falls due, asked of the X
// server: only another client's window holding the focus takes the player
// away. PointerRoot (no window manager, or focus following the pointer)
// still sends the player's keys to the program, although Qt then counts the
// application inactive.
#include "platform/qt/qt_window_services.h"
#include "platform/real/x_keyboard_focus.h"
#include "tests/platform/xcb/x_window_test.h"

namespace platform {
namespace {

struct FocusCase {
    const char* where;
    bool here;
};

class KeyboardFocusTest : public XWindowTest {
  protected:
    void SetUp() override {
        XWindowTest::SetUp();
        if (IsSkipped()) return;
        services_.attach(window_.get());
        services_.setKeyboardFocusProbe(xKeyboardFocusIsOurs);
        const Window root = DefaultRootWindow(display_);
        // A window of another client (this test's own Xlib connection), and
        // one that client placed inside the program's window.
        other_ = XCreateSimpleWindow(display_, root, 0, 0, 50, 50, 0, 0, 0);
        inside_ = XCreateSimpleWindow(display_, window_->winId(), 0, 0, 20, 20, 0, 0, 0);
        XMapWindow(display_, other_);
        XMapWindow(display_, inside_);
        XSync(display_, False);
    }

    void TearDown() override {
        if (display_) {
            XDestroyWindow(display_, inside_);
            XDestroyWindow(display_, other_);
            XSync(display_, False);
        }
    }

    void focusOn(const std::string& where) {
        Window target = PointerRoot;
        if (where == "the program's window") target = window_->winId();
        if (where == "None") target = None;
        if (where == "another client's window") target = other_;
        if (where == "a window inside the program's") target = inside_;
        if (where == "the root window") target = DefaultRootWindow(display_);
        XSetInputFocus(display_, target, RevertToParent, CurrentTime);
        XSync(display_, False);
        // Qt has had its say about the focus change (its focus-out waits a
        // little, in case the focus comes straight back).
        handleEventsUntil([] { return false; }, 400);
    }

    QtWindowServices services_;
    Window other_ = 0;
    Window inside_ = 0;
};

TEST_F(KeyboardFocusTest, OnlyAnotherClientsWindowTakesThePlayerAway) {
    const FocusCase cases[] = {
        {"PointerRoot", true},
        {"None", true},
        {"the root window", true},
        {"a window inside the program's", true},
        {"another client's window", false},
        {"the program's window", true},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.where);
        focusOn(c.where);
        EXPECT_EQ(services_.holdsKeyboardNow(), c.here);
    }
}

TEST_F(KeyboardFocusTest, AtPointerRootThePlayerIsHereThoughQtCountsTheProgramInactive) {
    focusOn("PointerRoot");
    EXPECT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(services_.holdsKeyboardNow());
}

TEST_F(KeyboardFocusTest, AMinimisedWindowNeverHoldsTheKeyboard) {
    window_->showMinimized();
    focusOn("PointerRoot");
    EXPECT_FALSE(services_.holdsKeyboardNow());
}

// A window manager's switcher (Alt+Tab) is another client grabbing the
// keyboard; it lets go with the focus left where it was, or moves the focus
// on at once, X giving it back to the window for the instant between. The
// keyboard is away while the grab lasts; the window stays active for Qt
// meanwhile, and is never activated by that instant (a screen reader would
// read it in the other window).
class KeyboardGrabTest : public KeyboardFocusTest {
  protected:
    void SetUp() override {
        KeyboardFocusTest::SetUp();
        if (IsSkipped()) return;
        grabs_ = watchKeyboardGrabs();
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &changesSeen_,
                         [this](QWindow* window) { focusWindows_.push_back(window); });
    }

    void grabFromAnotherClient() {
        ASSERT_EQ(XGrabKeyboard(display_, other_, False, GrabModeAsync, GrabModeAsync, CurrentTime),
                  GrabSuccess);
        XSync(display_, False);
        handleEventsUntil([] { return false; }, 400);  // longer than Qt's wait for a focus-in
    }

    void letGo(bool focusMovesOn) {
        XUngrabKeyboard(display_, CurrentTime);
        if (focusMovesOn) XSetInputFocus(display_, other_, RevertToParent, CurrentTime);
        XSync(display_, False);
        handleEventsUntil([] { return false; }, 400);
    }

    std::unique_ptr<QAbstractNativeEventFilter> grabs_;
    QObject changesSeen_;  // the recording ends with the test
    std::vector<QWindow*> focusWindows_;
};

TEST_F(KeyboardGrabTest, WhileGrabbedTheKeyboardIsAwayAndTheWindowStaysActive) {
    grabFromAnotherClient();
    EXPECT_FALSE(services_.holdsKeyboardNow());
    EXPECT_EQ(QGuiApplication::focusWindow(), window_->windowHandle());
    letGo(false);
    EXPECT_TRUE(services_.holdsKeyboardNow());
    EXPECT_TRUE(focusWindows_.empty()) << focusWindows_.size() << " focus changes";
}

TEST_F(KeyboardGrabTest, TheFocusPassingThroughAsTheGrabEndsNeverActivatesTheWindow) {
    grabFromAnotherClient();
    letGo(true);
    EXPECT_FALSE(services_.holdsKeyboardNow());
    EXPECT_EQ(focusWindows_, std::vector<QWindow*>{nullptr});
}

}  // namespace
}  // namespace platform
