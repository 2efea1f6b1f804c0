// One read of a value that changes, kept to at most one in flight however
// often the value is said to have changed.
#pragma once

namespace platform {

// At most one read in flight. A change heard meanwhile makes its answer stale
// and asks for exactly one more read once it comes, however many changes
// were heard.
class MergedRead {
  public:
    // Whether to send a read now.
    bool wanted() {
        if (inFlight_) {
            stale_ = true;
            return false;
        }
        inFlight_ = true;
        return true;
    }
    // The read answered: whether its answer counts. One that does not was
    // asked before a change: read again.
    bool answered() {
        const bool counts = !stale_;
        inFlight_ = stale_ = false;
        return counts;
    }
    // A value heard meanwhile: the read still out was asked before it.
    void markStale() { stale_ = inFlight_; }
    void reset() { inFlight_ = stale_ = false; }

  private:
    bool inFlight_ = false;
    bool stale_ = false;
};

}  // namespace platform
