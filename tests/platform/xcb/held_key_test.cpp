// A key held on a private X server, read by a real ProgramWindow: however the
// server paces its repeats, the handlers see repeated key-downs and one key-up.
#include "platform/real/detectable_key_repeat.h"
#include "tests/platform/xcb/x_window_test.h"

namespace platform {
namespace {

TEST_F(XWindowTest, RepeatsAreKeyDownsAndOnlyTheReleaseIsAKeyUp) {
    ASSERT_TRUE(useDetectableKeyRepeat());
    // Repeats start soon, at the usual pace of X servers (faster ones happen
    // to reach Qt in step and hide the fault).
    XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, 50, 40);
    key(XK_z, true);
    const std::vector<std::string>& events = window_->events;
    ASSERT_TRUE(handleEventsUntil([&] { return events.size() >= 20; }));
    key(XK_z, false);
    ASSERT_TRUE(handleEventsUntil([&] { return events.back() == "up 90"; }));
    std::vector<std::string> expected(events.size() - 1, "down 90");
    expected.push_back("up 90");
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace platform
