// The start's wait for the first word on a screen reader: it ends as soon as
// the word comes, from whichever thread, and at its bound when none does.
#include "platform/qt/reader_presence_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/platform/qt_app.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Settles on a thread of its own after `delay`, or never.
class LatePresence final : public platform::ReaderPresence {
  public:
    explicit LatePresence(std::optional<milliseconds> delay) {
        // The thread starts in the constructor's body, when the mutex, flag and handler that
        // settle() uses already exist. Without a delay there is no thread and nothing ever
        // settles.
        if (delay)
            worker_ = std::thread([this, d = *delay] {
                std::this_thread::sleep_for(d);
                settle();
            });
    }
    ~LatePresence() override {
        // Joining keeps the members alive until settle() is done; destroying a thread that is
        // still joinable would end the process.
        if (worker_.joinable()) worker_.join();
    }
    bool running() const override { return false; }
    void whenSettled(std::function<void()> handler) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(handler);
        // Covers an answer that came before the handler. Both sides hold the lock, so whichever
        // comes second makes the call. The handler runs under that lock and must not call
        // whenSettled itself.
        if (settled_ && handler_) handler_();
    }

  private:
    void settle() {
        const std::lock_guard<std::mutex> lock(mutex_);
        settled_ = true;
        if (handler_) handler_();
    }
    std::mutex mutex_;
    bool settled_ = false;
    std::function<void()> handler_;
    std::thread worker_;
};

milliseconds waited(platform::ReaderPresence& presence, int boundMs) {
    // Made before the clock is read, so the application's start-up is not counted as waiting.
    platform::test::qtApp();
    const auto begun = Clock::now();
    platform::awaitReaderPresence(presence, boundMs);
    return std::chrono::duration_cast<milliseconds>(Clock::now() - begun);
}

TEST(ReaderPresenceWait, EndsWhenTheAnswerComesOrAtItsBound) {
    LatePresence already(milliseconds(0));
    // Lets the worker settle first, so the wait meets an answer already given.
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_LT(waited(already, 5000), milliseconds(1000)) << "an answer already in";

    LatePresence late(milliseconds(150));
    const milliseconds forLate = waited(late, 5000);
    // Less than 150, because the delay starts in the constructor, slightly before the clock is
    // read.
    EXPECT_GE(forLate, milliseconds(140));
    EXPECT_LT(forLate, milliseconds(2000)) << "the answer from another thread was missed";

    LatePresence never(std::nullopt);
    const milliseconds forNever = waited(never, 200);
    EXPECT_GE(forNever, milliseconds(190));
    EXPECT_LT(forNever, milliseconds(3000));
}

}  // namespace
