// One read of a value that changes, kept to at most one in flight however
// often the value is said to have changed.
#pragma once

namespace platform {

// At most one read in flight. An answer that comes is used: it tells the
// value at least as it was when asked. A change heard meanwhile asks for
// exactly one more read once it comes, however many changes were heard, so
// a source that signals faster than it answers still has every answer
// heard, and the value settles with its first answer.
class MergedRead {
  public:
    // Whether to send a read now.
    bool wanted() {
        if (inFlight_) {
            again_ = true;
            return false;
        }
        inFlight_ = true;
        return true;
    }

    struct Answer {
        bool use;    // false: a newer value was heard while it was out
        bool again;  // a change was heard while it was out: read once more
    };
    Answer answered() {
        const Answer answer{!superseded_, again_};
        inFlight_ = again_ = superseded_ = false;
        return answer;
    }

    // The value itself was heard (a signal carrying it): the read still out
    // was asked before it, and its answer would only bring the old one back.
    void superseded() { superseded_ = inFlight_; }
    void reset() { inFlight_ = again_ = superseded_ = false; }

  private:
    bool inFlight_ = false;
    bool again_ = false;
    bool superseded_ = false;
};

}  // namespace platform
