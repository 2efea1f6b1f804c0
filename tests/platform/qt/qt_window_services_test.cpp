// The window title a screen reader reads carries the letters speech says,
// while the caption reads back the very bytes set.
#include "platform/qt/qt_window_services.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "tests/platform/qt_app.h"

namespace platform {
namespace {

TEST(QtWindowServices, TheTitleReadsBytesAsSpeechDoes) {
    test::qtApp();
    QWidget window;
    QtWindowServices services;
    services.setCaption("Caf\xE9 before");  // kept until a window is attached
    services.attach(&window);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Café before"));
    const struct {
        const char* caption;
        const char* title;
    } cases[] = {
        {"Caf\xE9 Blaster", "Café Blaster"},      // a Latin-1 file's name
        {"Caf\xC3\xA9 Blaster", "Café Blaster"},  // UTF-8 stays as it is
        {" Canceled.", " Canceled."},             // the blank that makes a change
        {"Tab\there\r\nnext", "Tab here  next"},  // one line, as speech reads it
    };
    for (const auto& c : cases) {
        services.setCaption(c.caption);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title)) << c.caption;
        EXPECT_EQ(services.caption(), c.caption);
    }
    services.attach(nullptr);
}

}  // namespace
}  // namespace platform
