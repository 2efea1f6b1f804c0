// Everything TheZorvel says goes through sayit: the text is drawn large on
// the window for a sighted onlooker and spoken by the engine the speech mode
// names: the built-in voice, a screen reader reading the window caption
// (NVDA; Window-Eyes after a Ctrl+Shift+T keystroke), or JAWS directly.
//
// A running screen reader reads the window's title by itself as the window
// is first activated and as it takes the focus back (from a dialog, from the
// editor): in the caption modes a text of that moment is then left to the
// caption alone, and so is everything said before the first activation. It
// also reads a dialog's question, which the program says itself only when no
// screen reader runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/api/reader_presence.h"
#include "platform/api/scheduler.h"
#include "platform/api/screenreader.h"
#include "platform/api/voice.h"
#include "platform/api/window.h"
#include "platform/core/focus_return.h"
#include "thezorvel/engine/error_log.h"
#include "thezorvel/engine/speech_settings.h"

namespace thezorvel {

// The window caption while nothing has been put into it.
inline constexpr const char* kRestingCaption = "The Zorvel";

// One piece of drawn text at its drawing position (about a pixel a unit).
struct DrawnLine {
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const DrawnLine&) const = default;
};

// Where sayit draws: the window clears and shows the lines in 28-point white
// letters on black.
class TextCanvas {
  public:
    virtual ~TextCanvas() = default;
    virtual double drawingWidth() const = 0;
    virtual void showLines(const std::vector<DrawnLine>& lines) = 0;
};

// The pieces sayit draws for a text on a window `width` units wide: lines of
// (width / 28) * 1.5 characters at x 5 and y 15, 55, 95, ... Starts and lengths
// are rounded half to even (2.5 gives 2).
std::vector<DrawnLine> sayitLines(const std::string& text, double width);

struct SpeechState {
    int speechmode = kModeSapi;
    std::unique_ptr<platform::Voice> voice;
    int sapiready = 0;
    int sapirate = kStartRate;
    int jawsready = 0;
    int keysending = 0;  // 1 while the program types a keystroke or launches
    std::string progress3;
};

class SpeechOutput {
  public:
    struct Services {
        platform::Scheduler& scheduler;
        platform::VoiceFactory& voices;
        platform::ScreenReader& screenReader;
        platform::ReaderPresence& readerPresence;
        platform::KeySynth& keys;
        platform::WindowServices& window;
        TextCanvas& canvas;
        ErrorLog& log;
    };

    explicit SpeechOutput(const Services& services) : s_(services) {}

    SpeechState& state() { return state_; }
    const SpeechState& state() const { return state_; }

    // Creates the voice; sapiready tells whether that worked. Says nothing.
    void setupsapi();
    // Whether the screen reader JAWS's calls go to answers; says nothing.
    // `jawsready` follows the reader from then on: 1 while it is known to
    // answer (after a loss, once it has taken texts steadily again).
    void loadjaws();
    // Whether texts for JAWS can still reach a screen reader: it answers, or
    // is still being reached. False once it is known not to answer.
    bool jawsMayAnswer() const;
    // Draws and speaks a text by speech mode. A failing step is logged as
    // "error in sayit: ..." and the next step runs. Dispatches pending events
    // in modes 0 to 2, so handlers may run inside it.
    void sayit(const std::string& text);
    // Says the question of the dialog about to open, unless a running screen
    // reader reads it there. The voice always says it.
    void sayQuestion(const std::string& question);
    // The window takes the focus now, for as long as the result lives.
    [[nodiscard]] platform::FocusReturn focusReturns() {
        return platform::FocusReturn(focusReturning_);
    }
    // Whether a running screen reader reads the caption as the window takes
    // the focus, a caption mode being on.
    bool readerReadsCaption() const;
    // A text for the title the reader reads at the window's first
    // activation: the greeting. (Until then every text goes there.)
    void leaveToTitle(const std::string& text);
    // The window is activated for the first time: the title gathered until
    // now is being read, and texts are said as they come from here on.
    void windowActivated();
    // The caption goes back to its resting text, so a screen reader reading
    // the title later never hears an old outcome or question. In the modes
    // that keep texts out of the title, it normally rests already.
    void restCaption();
    // The next text of the built-in voice follows the one being said rather
    // than cutting it short: a notice is heard whole before what follows it.
    void followNext() { followDue_ = true; }
    // A key went down: the next text is its first, which cuts the program's
    // earlier speech short in mode 3 too, where texts otherwise follow each
    // other.
    void keyPressed() { keyTextDue_ = true; }
    // Applies a rate to the voice when there is one (throws VoiceError out of range).
    void applyRate(int rate);
    // A text of mode 3 that finds the screen reader known not to answer
    // (its news of that may still be on its way) calls `fallBack` first,
    // which leaves mode 3 saying why; the text then follows that notice in
    // the new mode. Without one, such a text is an error of sayit's. Every
    // text finds out, the preview's names among them.
    void onJawsFoundLost(std::function<void()> fallBack) { jawsFoundLost_ = std::move(fallBack); }

    SpeechSettings settings() const;
    void takeSettings(const SpeechSettings& settings);

  private:
    void attempt(const std::function<void()>& step);
    void speakByVoice(const std::string& text, bool follows);
    void showInCaption(const std::string& text, const char* engine);
    void silenceEarlierSpeech();
    void typeReadTitleKey();
    void speakByJaws(const std::string& text, bool firstOfKey);
    bool gatheringTitle() const { return !activated_ && readerReadsCaption(); }
    std::string gatheredWith(const std::string& text);

    Services s_;
    SpeechState state_;
    std::function<void()> jawsFoundLost_;
    bool focusReturning_ = false;
    bool keyTextDue_ = false;
    bool followDue_ = false;
    // Until the window's first activation a running screen reader has read
    // nothing of it: in the caption modes the texts gather in the title in
    // order, for that one reading, and none goes to speech.
    bool activated_ = false;
    std::string gathered_;
};

}  // namespace thezorvel
