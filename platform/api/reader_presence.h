// Whether a screen reader runs on the desktop: one that follows the keyboard
// focus and reads dialogs, controls and a window's title by itself. A program
// leaves to it what it reads anyway, and says the rest itself.
#pragma once

namespace platform {

class ReaderPresence {
  public:
    virtual ~ReaderPresence() = default;
    // The last answer heard; never waits. "None runs" until an answer comes,
    // and when it cannot be had.
    virtual bool running() const = 0;
};

}  // namespace platform
