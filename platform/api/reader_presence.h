// Whether a screen reader runs on the desktop: one that follows the keyboard
// focus and reads dialogs, controls and a window's title by itself. A program
// leaves to it what it reads anyway, and says the rest itself.
#pragma once

#include <functional>

namespace platform {

class ReaderPresence {
  public:
    virtual ~ReaderPresence() = default;
    // The last answer heard; never waits. "None runs" until an answer comes,
    // and when it cannot be had.
    virtual bool running() const = 0;
    // Calls `handler` once the first answer is in (at once when it already
    // is), from whatever thread learnt it; an empty handler stops that, and
    // once that call returns the handler is never called again. A program
    // that starts by saying something waits a moment for it, so that its
    // very first text goes where a screen reader will read it.
    virtual void whenSettled(std::function<void()> handler) {
        if (handler) handler();
    }
};

}  // namespace platform
