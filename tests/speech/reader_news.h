// What a screen reader tells the program, kept in order for a test to wait
// for: the reader's news runs at once on the reader's own thread, standing in
// for the program's thread. FollowedReader is a real reader so watched.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/screenreader.h"
#include "platform/real/gui_thread.h"
#include "platform/real/speechd_screen_reader.h"

namespace testsupport {

class ReaderNews {
  public:
    using News = std::pair<platform::ReaderState, std::string>;

    static platform::PostToGuiThread runAtOnce() {
        return [](std::function<void()> work) { work(); };
    }

    void follow(platform::ScreenReader& reader) {
        reader.onStateChange([this](platform::ReaderState state, const std::string& reason,
                                    const std::vector<std::string>& unsaid) {
            std::lock_guard<std::mutex> lock(mutex_);
            news_.emplace_back(state, reason);
            unsaid_.push_back(unsaid);
            arrived_.notify_all();
        });
    }

    // Waits up to `ms` for news number `count` (from 1); true when it came.
    bool waitFor(std::size_t count, int ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::milliseconds(ms),
                                 [&] { return news_.size() >= count; });
    }

    std::vector<News> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return news_;
    }
    // The texts told unsaid with each news, in order.
    std::vector<std::vector<std::string>> unsaid() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return unsaid_;
    }
    // The reason of the last news, or "".
    std::string lastReason() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return news_.empty() ? "" : news_.back().second;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<News> news_;
    std::vector<std::vector<std::string>> unsaid_;
};

// A real reader whose news the test follows.
struct FollowedReader {
    FollowedReader(const std::string& name, platform::SpeechdTimes times)
        : reader(name, ReaderNews::runAtOnce(), times) {
        news.follow(reader);
    }
    ReaderNews news;
    platform::SpeechDispatcherReader reader;
};

}  // namespace testsupport
