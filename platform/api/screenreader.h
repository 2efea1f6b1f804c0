// Text handed to the user's screen reader (real: through speech-dispatcher,
// which Linux screen readers speak through). Never blocks the caller; a reader
// that is not there reads as "not ready", and a program can hear when the
// reader is found missing so that it can speak another way.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

// What is known of the reader. Trying: it is being reached (or started), or
// it answers again after a loss but has yet to take texts steadily (every
// text for a while: half a minute for speech-dispatcher); texts go to it
// meanwhile, or wait for it. Ready: it answers. Unavailable: it cannot be
// had (refused, nothing at its address, failed to start, texts refused or
// left unanswered); texts are dropped, and it is looked for again from time
// to time.
enum class ReaderState { Trying, Ready, Unavailable };

class ScreenReader {
  public:
    // Runs on the program's own thread when the state becomes Ready or
    // Unavailable; `reason` says why it is unavailable ("" when ready).
    // `unsaid` comes with Unavailable: the texts handed to say() that the
    // reader will never speak, in the order said (the one that found the
    // loss, and those waiting behind it), so that the program can say them
    // another way. A text the reader took is never among them, even one
    // left unanswered: it may be spoken.
    using StateHandler = std::function<void(ReaderState state, const std::string& reason,
                                            const std::vector<std::string>& unsaid)>;

    virtual ~ScreenReader() = default;
    // `engine` names the route the program meant: "jaws" for a direct call,
    // "nvda", "windoweyes" or "caption" for text the program has just put
    // into its window caption (hand it over once, after the caption holds
    // the final text, not for the blank that forces a change). Returns at
    // once; text is plain (control characters are dropped). `interrupt`
    // first cancels this program's own earlier messages, never another's;
    // while the reader is still being reached, nothing is being spoken yet,
    // and the texts said meanwhile all wait for it in order.
    virtual void say(const std::string& engine, const std::string& text, bool interrupt) = 0;
    // Cancels this program's messages still being spoken or queued.
    virtual void silence() = 0;
    // Whether the reader answers now. Never waits.
    virtual bool ready() const = 0;
    // The first call starts looking for the reader in the background.
    virtual ReaderState state() const {
        return ready() ? ReaderState::Ready : ReaderState::Unavailable;
    }
    // Tells `handler` of every change to Ready or Unavailable from now on;
    // an empty handler stops that. Unavailable is told once each time the
    // reader is lost, not again for each later look or text that fails too,
    // nor while it takes some texts and fails others; after a loss, Ready is
    // told once the reader has taken texts steadily again, and only then can
    // a later failure be a new loss. The one exception is lookAgainNow().
    virtual void onStateChange(StateHandler handler) { (void)handler; }
    // The player has chosen the reader: one that is unavailable is looked
    // for again at once, in the background, not after the pause between
    // looks, and is Trying from this call on (texts wait for it), so that a
    // reader brought back is had at once. Should it still fail, that is
    // told (Unavailable) even while the loss was told already: the player
    // hears why the choice did not take. Never waits.
    virtual void lookAgainNow() {}
    // Why the reader is not ready, or "".
    virtual std::string lastError() const { return ""; }
};

// Synthesised keystrokes, sent only while the program's window is active.
// The keys typed never reach the program's own key handlers; a program still
// sets its `keysending` guard (KeySendingGuard) around the call, and ignores
// every key while it holds.
class KeySynth {
  public:
    virtual ~KeySynth() = default;
    // Presses the keys (virtual-key codes, platform/api/keys.h) in order, then
    // releases them in the same order (17, 16, 84 is Ctrl+Shift+T). False when
    // not sent (window not active, no display, a code without a key).
    virtual bool sendChord(const std::initializer_list<int>& keyCodes) = 0;
};

}  // namespace platform
