// Event loops for driving a Scheduler in tests: one fed from worker threads
// in real time (as the Qt loop is, through posted work), one on a virtual
// clock that jumps to the next due timer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/api/scheduler.h"

namespace testsupport {

class QueueEventLoop : public platform::EventLoop {
  public:
    // From any thread: `work` runs on the thread that dispatches.
    void post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(work));
        wake_.notify_all();
    }

    long long nowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void dispatchPending() override {
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ready.swap(queue_);
        }
        for (auto& work : ready) work();
    }

    void waitUntil(long long deadlineMs) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            const auto ready = [&] { return !queue_.empty(); };
            if (deadlineMs < 0) {
                wake_.wait(lock, ready);
            } else {
                wake_.wait_for(lock, std::chrono::milliseconds(deadlineMs - nowMs()), ready);
            }
        }
        dispatchPending();
    }

    void quit() override {}

    // Dispatches events until `done` holds; false when `timeoutMs` passed first.
    bool runUntil(const std::function<bool()>& done, int timeoutMs) {
        const long long deadline = nowMs() + timeoutMs;
        dispatchPending();
        while (!done()) {
            if (nowMs() >= deadline) return false;
            waitUntil(deadline);
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
};

class VirtualEventLoop : public platform::EventLoop {
  public:
    long long nowMs() override { return now_; }
    void dispatchPending() override {}
    void waitUntil(long long deadlineMs) override {
        if (deadlineMs > now_) now_ = deadlineMs;
    }
    void quit() override {}

  private:
    long long now_ = 0;
};

}  // namespace testsupport
