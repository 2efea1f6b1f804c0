#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/real/real_pointer.h"

// Xlib defines None and Bool as macros, so it comes after the test framework.
#include <X11/Xlib.h>

using namespace platform;

namespace {

// The test's own connection sees what any other client of the display sees.
unsigned int buttonMask() {
    Display* display = XOpenDisplay(nullptr);
    Window root, child;
    int rx, ry, wx, wy;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &wx, &wy, &mask);
    XCloseDisplay(display);
    return mask;
}

// These tests move the pointer and press its buttons, so they run only on a
// display of their own (the xvfb-run test says so), never on someone's desktop.
class PointerOnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* scratch = std::getenv("E2E_UNDER_XVFB");
        if (!scratch || std::string(scratch) != "1") {
            GTEST_SKIP() << "needs a display of its own: see pointer_test_under_xvfb";
        }
        pointer_.emplace();  // only now: it connects to the display it finds
        ASSERT_TRUE(pointer_->hasDisplay());
    }
    std::optional<RealPointer> pointer_;
};

TEST_F(PointerOnDisplay, PlacedPointerReadsBack) {
    const Point size = pointer_->screenSize();
    ASSERT_GT(size.x, 0);
    ASSERT_GT(size.y, 0);
    const Point places[] = {{0, 0}, {100, 50}, {size.x - 1, size.y - 1}};
    for (const Point& p : places) {
        pointer_->setPosition(p.x, p.y);
        EXPECT_EQ(pointer_->position().x, p.x);
        EXPECT_EQ(pointer_->position().y, p.y);
    }
    pointer_->setPosition(size.x + 500, -20);  // the server keeps it on the screen
    EXPECT_EQ(pointer_->position().x, size.x - 1);
    EXPECT_EQ(pointer_->position().y, 0);
}

TEST_F(PointerOnDisplay, ButtonsPressAndRelease) {
    const struct {
        MouseButton button;
        unsigned int mask;
    } cases[] = {{MouseButton::Left, Button1Mask},
                 {MouseButton::Middle, Button2Mask},
                 {MouseButton::Right, Button3Mask}};
    for (const auto& c : cases) {
        pointer_->buttonEvent(c.button, true);
        EXPECT_EQ(buttonMask() & (Button1Mask | Button2Mask | Button3Mask), c.mask);
        pointer_->buttonEvent(c.button, false);
        EXPECT_EQ(buttonMask() & c.mask, 0u);
    }
}

TEST(PointerWithoutDisplay, EveryCallIsHarmless) {
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved ? saved : "";
    setenv("DISPLAY", ":31999", 1);  // a display nobody runs
    {
        RealPointer pointer;
        EXPECT_FALSE(pointer.hasDisplay());
        pointer.setPosition(10, 10);
        pointer.buttonEvent(MouseButton::Left, true);
        pointer.buttonEvent(MouseButton::Left, false);
        EXPECT_EQ(pointer.position().x, 0);
        EXPECT_EQ(pointer.screenSize().x, 0);
    }
    if (saved) {
        setenv("DISPLAY", display.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace
