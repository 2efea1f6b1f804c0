// The moment a program's window takes the keyboard focus back from a dialog
// (or from a panel of its own, or takes it first): a running screen reader
// then reads the window's title by itself. While a FocusReturn lives, a
// program that speaks through its caption leaves its texts to that reading
// rather than also sending them to the screen reader's speech, which would
// say them twice. An inner moment never ends an outer one, and the moment
// also ends when a handler unwinds.
#pragma once

namespace platform {

class FocusReturn {
  public:
    explicit FocusReturn(bool& returning) : flag_(returning), saved_(returning) { flag_ = true; }
    ~FocusReturn() { flag_ = saved_; }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  private:
    bool& flag_;
    const bool saved_;
};

}  // namespace platform
