// Whether a screen reader runs on the desktop: one that follows the keyboard
// focus and reads dialogs, controls and a window's title by itself. A program
// leaves to it what it reads anyway, and says the rest itself.
#pragma once

#include <chrono>

namespace platform {

class ReaderPresence {
  public:
    virtual ~ReaderPresence() = default;
    // The last answer heard; never waits. "None runs" until an answer comes,
    // and when it cannot be had.
    virtual bool running() const = 0;
    // Waits until the first answer is in, for `bound` at most; whether it
    // came. A program that starts by saying something waits a moment for
    // it, so that its very first text goes where a screen reader will read
    // it.
    virtual bool awaitFirstAnswer(std::chrono::milliseconds /*bound*/) { return true; }
};

}  // namespace platform
