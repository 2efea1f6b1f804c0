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
    // `engine` names the reader the program meant ("nvda", "jaws", "caption").
    virtual void say(const std::string& engine, const std::string& text, bool interrupt) = 0;
    virtual void silence() = 0;
    virtual bool ready() const = 0;
};

// Synthesised keystrokes, sent only while the program's window is active.
class KeySynth {
public:
    virtual ~KeySynth() = default;
    // Presses the original key codes in order and releases them in reverse
    // (17, 16, 84 is Ctrl+Shift+T). False when not sent.
    virtual bool sendChord(const std::initializer_list<int>& keyCodes) = 0;
};

}  // namespace platform
