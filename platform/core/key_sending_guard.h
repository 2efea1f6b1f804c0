// The programs' `keysending` flag while they synthesise keys or launch a
// program: set for the guard's life and put back as it was afterwards, so an
// inner guard (a nested call) never clears the flag an outer one still needs.
// The flag also comes back when a handler unwinds (the program ending).
#pragma once

namespace platform {

class KeySendingGuard {
  public:
    explicit KeySendingGuard(int& keysending) : flag_(keysending), saved_(keysending) { flag_ = 1; }
    ~KeySendingGuard() { flag_ = saved_; }
    KeySendingGuard(const KeySendingGuard&) = delete;
    KeySendingGuard& operator=(const KeySendingGuard&) = delete;

  private:
    int& flag_;
    const int saved_;
};

}  // namespace platform
