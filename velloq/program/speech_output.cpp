#include "velloq/program/speech_output.h"

#include <algorithm>

#include "platform/api/keys.h"
#include "platform/core/key_sending_guard.h"

namespace velloq {

namespace {

namespace keys = platform::keys;

// Tab goes 1 -> 2 -> 0: from caption mode 1 the voice is two presses away.
std::string noReaderText(int speechmode) {
    return std::string("No screen reader answered. Press Tab ") +
           (speechmode == kCaptionMode ? "twice" : "once") + " for Sapi, Velloq's own voice.";
}

}  // namespace

void SpeechOutput::createVoice() {
    voice_ = p_.voices.createVoice();
}

void SpeechOutput::setRate(int rate) {
    voice_->setRate(std::clamp(rate, platform::Voice::kMinRate, platform::Voice::kMaxRate));
}

void SpeechOutput::sayit(const std::string& tempm) {
    if (speechmode == kVoiceMode && voice_) {
        voice_->speak(tempm, platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    }
    if (speechmode == kCaptionMode || speechmode == kKeystrokeMode) showInCaption(tempm);
    if (speechmode == kKeystrokeMode) typeReadCaptionKeystroke();
    tellIfUnheard();
}

void SpeechOutput::sayQuestion(const std::string& question) {
    if (speechmode == kVoiceMode || !p_.readerPresence.running()) sayit(question);
}

bool SpeechOutput::titleReadByReader() const {
    return focusReturning_ && p_.readerPresence.running();
}

void SpeechOutput::screenReaderChanged(platform::ReaderState state) {
    if (state == platform::ReaderState::Ready) lossTold_ = false;
    if (state == platform::ReaderState::Unavailable) tellIfUnheard();
}

void SpeechOutput::tellIfUnheard() {
    if (speechmode == kVoiceMode || lossTold_ || !voice_) return;
    if (p_.screenReader.state() != platform::ReaderState::Unavailable) return;
    lossTold_ = true;
    voice_->speak(noReaderText(speechmode), platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
}

void SpeechOutput::showInCaption(const std::string& tempm) {
    // A screen reader announces a caption only when it changes, so the same
    // text twice passes through a different caption first.
    if (p_.window.caption() == tempm) {
        p_.window.setCaption(" " + tempm);
        p_.scheduler.doEvents();
    }
    p_.window.setCaption(tempm);
    // The reader keeps texts while it is being reached, and drops them
    // when it is not to be had. A text the screen reader reads in the title
    // is not said again; the program's earlier speech still stops for it,
    // as for any new text.
    if (tempm.empty() || titleReadByReader()) {
        p_.screenReader.silence();
    } else {
        p_.screenReader.say(speechmode == kKeystrokeMode ? "windoweyes" : "caption", tempm, true);
    }
}

void SpeechOutput::typeReadCaptionKeystroke() {
    // Keys typed into another program's window would do harm there.
    if (!p_.window.isActive()) return;
    {
        // The typed keys themselves never reach the key handler (the key
        // synth drops them on arrival); keys pressed meanwhile are ignored
        // while the guard holds.
        platform::KeySendingGuard guard(keysending);
        p_.keys.sendChord({keys::kCtrl, keys::kShift, keys::kT});
        p_.scheduler.doEvents();
    }
    p_.scheduler.doEvents();
}

}  // namespace velloq
