// Everything Velloq says leaves through sayit, by speech mode: 0 the built-in
// voice; 1 the window caption, which screen readers read (the text also goes
// to the screen-reader speech service when one answers, since Linux screen
// readers do not reliably announce caption changes); 2 the caption followed
// by the Ctrl+Shift+T keystroke that makes Window-Eyes read it, with the
// program's own keys ignored meanwhile.
//
// A running screen reader reads the window's title by itself as the window
// takes the focus (at start, and back from a dialog): a text of that moment
// is then left to the caption alone. It also reads a dialog's question, which
// the program says itself only when no screen reader runs.
#pragma once

#include <memory>
#include <string>

#include "platform/api/platform.h"
#include "platform/core/focus_return.h"

namespace velloq {

inline constexpr int kVoiceMode = 0;
inline constexpr int kCaptionMode = 1;
inline constexpr int kKeystrokeMode = 2;

class SpeechOutput {
  public:
    explicit SpeechOutput(platform::Platform& platform) : p_(platform) {}

    // Throws platform::VoiceError when no voice can be made.
    void createVoice();
    platform::Voice& voice() { return *voice_; }
    const platform::Voice& voice() const { return *voice_; }

    void sayit(const std::string& tempm);
    // Says the question of the dialog about to open, unless a running screen
    // reader reads it there. The voice always says it.
    void sayQuestion(const std::string& question);
    // The window takes the focus now, for as long as the result lives.
    [[nodiscard]] platform::FocusReturn focusReturns() {
        return platform::FocusReturn(focusReturning_);
    }
    // The screen reader's news: once lost, a player in a caption mode is
    // told (once a loss) in the voice how to reach it.
    void screenReaderChanged(platform::ReaderState state);

    // Sets the voice's rate, kept within what the voice accepts.
    void setRate(int rate);
    int rate() const { return voice_ ? voice_->rate() : 0; }

    int speechmode = kCaptionMode;
    int keysending = 0;  // 1 while the keystroke of mode 2 is being typed

  private:
    void showInCaption(const std::string& tempm);
    void typeReadCaptionKeystroke();
    void tellIfUnheard();
    bool titleReadByReader() const;

    platform::Platform& p_;
    std::unique_ptr<platform::Voice> voice_;
    bool lossTold_ = false;
    bool focusReturning_ = false;
};

}  // namespace velloq
