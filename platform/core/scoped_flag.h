// A program flag set for a scope's life and put back as it was afterwards,
// so an inner scope (a nested call) never clears the flag an outer one still
// needs. The flag also comes back when a handler unwinds.
#pragma once

namespace platform {

template <typename Flag>
class ScopedFlag {
  public:
    explicit ScopedFlag(Flag& flag) : flag_(flag), saved_(flag) { flag_ = static_cast<Flag>(1); }
    ~ScopedFlag() { flag_ = saved_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    Flag& flag_;
    const Flag saved_;
};

}  // namespace platform
