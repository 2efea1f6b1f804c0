// The one QApplication of a Qt test executable, made on first use and
// offscreen unless the environment says otherwise.
#pragma once

#include <QApplication>
#include <cstdlib>

namespace platform::test {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A first base or member that makes the application before any widget.
struct WithQtApp {
    WithQtApp() { qtApp(); }
};

}  // namespace platform::test
