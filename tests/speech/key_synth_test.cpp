// Keystrokes typed through XTest into a private Xvfb server, read back by a
// window of the test's own that holds the keyboard focus.
#include <gtest/gtest.h>

// After gtest: Xlib defines None, a name gtest uses.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/api/keys.h"
#include "platform/real/xtest_key_synth.h"
#include "tests/support/child_process.h"

namespace {

using namespace platform::keys;
using namespace testsupport;

// Stands in for the program's window. Only `active` matters to these tests: a test flips it to say
// whether typing is allowed, while the caption and minimising do nothing.
struct FakeWindow : platform::WindowServices {
    bool active = true;
    void setCaption(const std::string&) override {}
    std::string caption() const override { return {}; }
    bool isActive() const override { return active; }
    void minimize() override {}
};

// Each test gets a server and a focused window of its own, so received() can hold no keys from
// another test.
class KeySynthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
        // With -displayfd 1 Xvfb picks a free display number and writes it to its standard output
        // once it takes connections, so reading this line is also the wait for its start.
        const std::string number = server_->readLine(10000);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        // XOpenDisplay(nullptr) reads DISPLAY, so this comes first; the number "5" becomes ":5".
        setenv("DISPLAY", (":" + number).c_str(), 1);
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        window_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask | KeyReleaseMask);
        XMapWindow(display_, window_);
        XSync(display_, False);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        // The server keeps no order between different connections. Waiting here puts the focus in
        // place before the synthesiser's keys can arrive.
        XSync(display_, False);
    }

    void TearDown() override {
        // Runs after a skipped or failed SetUp too, when the display may be null. It is closed
        // while `server_` still lives, since Xlib ends the process when it finds its connection
        // broken.
        if (display_) XCloseDisplay(display_);
    }

    // The key events the window has received: (pressed, key symbol), in order.
    std::vector<std::pair<bool, KeySym>> received() {
        std::vector<std::pair<bool, KeySym>> events;
        // The round trip brings in what the server has sent so far; False keeps those events in
        // the queue, where True would throw them away.
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            // Some events, such as MappingNotify, come without being selected.
            if (event.type != KeyPress && event.type != KeyRelease) continue;
            // Index 0 is the key's unshifted symbol: T gives XK_t even with Shift held.
            events.emplace_back(event.type == KeyPress, XLookupKeysym(&event.xkey, 0));
        }
        return events;
    }

    std::unique_ptr<ChildProcess> server_;
    Display* display_ = nullptr;
    Window window_ = 0;
    FakeWindow programWindow;
};

TEST_F(KeySynthTest, CtrlShiftTIsPressedThenReleasedInOrder) {
    platform::XTestKeySynth keys(programWindow);
    ASSERT_TRUE(keys.sendChord({kCtrl, kShift, kT}));
    // Keys are released in the order they were pressed, not in reverse.
    const std::vector<std::pair<bool, KeySym>> expected = {
        {true, XK_Control_L},  {true, XK_Shift_L},  {true, XK_t},
        {false, XK_Control_L}, {false, XK_Shift_L}, {false, XK_t}};
    EXPECT_EQ(received(), expected);
}

TEST_F(KeySynthTest, NothingIsTypedWhileTheWindowIsNotActive) {
    platform::XTestKeySynth keys(programWindow);
    // Changed after the synthesiser is built, so the state has to be asked at sending time.
    programWindow.active = false;
    EXPECT_FALSE(keys.sendChord({kCtrl, kShift, kT}));
    EXPECT_TRUE(received().empty());
}

TEST_F(KeySynthTest, UnknownKeyCodesTypeNothing) {
    platform::XTestKeySynth keys(programWindow);
    // One unknown code refuses the whole chord: not even the valid Ctrl before it is pressed.
    EXPECT_FALSE(keys.sendChord({kCtrl, 255}));
    EXPECT_TRUE(received().empty());
}

// A server without the extension: the keys cannot be typed, and the
// synthesiser says so rather than claiming them sent.
TEST(KeySynthWithoutXTest, SendsNothing) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ChildProcess server({"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-extension",
                         "XTEST", "-screen", "0", "320x240x24"});
    const std::string number = server.readLine(10000);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    FakeWindow window;
    platform::XTestKeySynth keys(window);
    EXPECT_FALSE(keys.sendChord({kCtrl, kShift, kT}));
}

TEST(KeySynthWithoutDisplay, SendsNothing) {
    const char* saved = std::getenv("DISPLAY");
    // Copied, because changing the environment may invalidate the pointer getenv gave.
    const std::string restore = saved ? saved : "";
    unsetenv("DISPLAY");
    FakeWindow window;
    platform::XTestKeySynth keys(window);
    EXPECT_FALSE(keys.sendChord({kCtrl, kShift, kT}));
    if (saved) setenv("DISPLAY", restore.c_str(), 1);
}

}  // namespace
