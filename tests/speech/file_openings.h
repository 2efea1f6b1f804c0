// Openings of one file by any process, seen through inotify: a test waits
// for the next opening (a reader looking at a lock, say) rather than for a
// time after which it hopes the look has happened.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace testsupport {

class FileOpenings {
  public:
    FileOpenings() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~FileOpenings() {
        if (fd_ >= 0) close(fd_);
    }
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;

    // Watches the file at `path` from now on; -1 when it cannot.
    int watch(const std::string& path) {
        return fd_ < 0 ? -1 : inotify_add_watch(fd_, path.c_str(), IN_OPEN);
    }
    // Forgets the openings seen so far.
    void forget() {
        while (readOpenings() >= 0) {
        }
    }
    // Whether the file is opened (again, since the last look) within `ms`.
    bool openedWithin(int ms) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (readOpenings() > 0) return true;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) return false;
            pollfd ready{fd_, POLLIN, 0};
            (void)poll(&ready, 1, static_cast<int>(left.count()) + 1);
        }
    }

  private:
    // The openings among the events that have come; -1 when none had.
    int readOpenings() {
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) return -1;
        int openings = 0;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_OPEN) ++openings;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return openings;
    }

    int fd_;
};

}  // namespace testsupport
