// Text handed to the user's screen reader (the stand-in for the screen
// readers' own automation interfaces). Never blocks the caller past a short
// time-out; a reader that is not there reads as "not ready".
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

class ScreenReader {
  public:
    virtual ~ScreenReader() = default;
    // `engine` names the route the program meant: "jaws" for a direct call,
    // "nvda", "windoweyes" or "caption" for text the program has just put
    // into its window caption (hand it over once, after the caption holds
    // the final text, not for the blank that forces a change). Returns at
    // once; text is plain (control characters are dropped). `interrupt`
    // first cancels this program's own earlier messages, never another's.
    virtual void say(const std::string& engine, const std::string& text, bool interrupt) = 0;
    // Cancels this program's messages still being spoken or queued.
    virtual void silence() = 0;
    // Whether the reader answers. The first call may wait up to the reader's
    // short time-out for the connection; later calls return at once.
    virtual bool ready() const = 0;
};

// Synthesised keystrokes, sent only while the program's window is active.
// The keys typed never reach the program's own key handlers; a program still
// sets its `keysending` guard (KeySendingGuard) around the call, and ignores
// every key while it holds.
class KeySynth {
  public:
    virtual ~KeySynth() = default;
    // Presses the original key codes in order, then releases them in the
    // same order (17, 16, 84 is Ctrl+Shift+T). False when not sent (window
    // not active, no display, a code without a key).
    virtual bool sendChord(const std::initializer_list<int>& keyCodes) = 0;
};

}  // namespace platform
