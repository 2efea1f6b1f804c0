// Work posted from a worker thread runs on the GUI thread, in order, when Qt
// dispatches events, and wakes an event loop that sleeps.
#include "platform/real/gui_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(QtGuiThreadPoster, RunsPostedWorkOnTheGuiThreadInOrder) {
    int argc = 1;
    char name[] = "net_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const platform::PostToGuiThread post = platform::qtGuiThreadPoster();
    const std::thread::id gui = std::this_thread::get_id();
    std::vector<int> order;
    bool onGuiThread = true;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            post([&, i] {
                order.push_back(i);
                onGuiThread = onGuiThread && std::this_thread::get_id() == gui;
            });
        }
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(onGuiThread);

    // A loop asleep in the event dispatcher wakes for posted work.
    bool ran = false;
    QTimer::singleShot(5000, [] {});  // a bound, should the wake-up fail
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        post([&] { ran = true; });
    });
    const auto start = std::chrono::steady_clock::now();
    while (!ran && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    late.join();
    EXPECT_TRUE(ran);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
