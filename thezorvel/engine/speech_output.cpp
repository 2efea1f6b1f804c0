#include "thezorvel/engine/speech_output.h"

#include <stdexcept>
#include <utility>

#include "platform/api/keys.h"
#include "platform/core/key_sending_guard.h"
#include "platform/core/numbers.h"

namespace thezorvel {

namespace {

constexpr double kLetterWidth = 28;
constexpr double kLetterFactor = 1.5;
constexpr int kLeft = 5;
constexpr int kTop = 15;
constexpr int kLineHeight = 40;

namespace keys = platform::keys;

// `length` bytes of `text` from the 1-based `start`; empty for a start outside
// the text or a length below 1.
std::string mid(const std::string& text, long long start, long long length) {
    if (start < 1 || length <= 0 || start > static_cast<long long>(text.size())) return {};
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

}  // namespace

std::vector<DrawnLine> sayitLines(const std::string& text, double width) {
    const double perLine = width / kLetterWidth * kLetterFactor;
    std::vector<DrawnLine> lines;
    // A window too narrow for a single letter draws nothing, rather than
    // counting lines without end.
    if (!(perLine >= 1)) return lines;
    const double last = static_cast<double>(text.size()) / perLine;
    const long long length = platform::roundEven(perLine);
    for (int i = 0; i <= last; ++i) {
        const long long start = platform::roundEven(1 + i * perLine);
        std::string piece = mid(text, start, length);
        if (!piece.empty())
            lines.push_back(DrawnLine{kLeft, kLineHeight * i + kTop, std::move(piece)});
    }
    return lines;
}

void SpeechOutput::setupsapi() {
    state_.sapiready = 1;
    try {
        state_.voice = s_.voices.createVoice();
    } catch (const platform::VoiceError&) {
        state_.voice.reset();
        state_.sapiready = 0;
    }
}

void SpeechOutput::loadjaws() {
    state_.jawsready = s_.screenReader.ready() ? 1 : 0;
}

bool SpeechOutput::jawsMayAnswer() const {
    return s_.screenReader.state() != platform::ReaderState::Unavailable;
}

void SpeechOutput::applyRate(int rate) {
    if (state_.sapiready == 1 && state_.voice) state_.voice->setRate(rate);
}

SpeechSettings SpeechOutput::settings() const {
    return SpeechSettings{state_.speechmode, state_.sapirate, state_.progress3};
}

void SpeechOutput::takeSettings(const SpeechSettings& settings) {
    state_.speechmode = settings.speechmode;
    state_.sapirate = settings.sapirate;
    state_.progress3 = settings.progress3;
}

void SpeechOutput::attempt(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        s_.log.add(std::string("error in sayit: ") + e.what());
    }
}

void SpeechOutput::sayit(const std::string& text) {
    if (state_.speechmode == kModeJaws && jawsFoundLost_ && !jawsMayAnswer()) {
        jawsFoundLost_();
        // The text waits for the notice, which says why its voice changed.
        followDue_ = true;
    }
    const bool firstOfKey = std::exchange(keyTextDue_, false);
    const bool follows = std::exchange(followDue_, false);
    attempt([&] { s_.canvas.showLines(sayitLines(text, s_.canvas.drawingWidth())); });
    switch (state_.speechmode) {
        case kModeSapi:
            attempt([&] { speakByVoice(text, follows); });
            s_.scheduler.doEvents();
            break;
        case kModeNvda:
            showInCaption(gatheredWith(text), "nvda");
            break;
        case kModeWindowEyes:
            showInCaption(gatheredWith(text), "windoweyes");
            typeReadTitleKey();
            break;
        case kModeJaws:
            attempt([&] { speakByJaws(text, firstOfKey); });
            break;
        default:
            break;
    }
}

void SpeechOutput::sayQuestion(const std::string& question) {
    if (state_.speechmode == kModeSapi || !s_.readerPresence.running()) sayit(question);
}

void SpeechOutput::leaveToTitle(const std::string& text) {
    const platform::FocusReturn back = focusReturns();
    sayit(text);
}

// Texts gathered for one reading follow each other as sentences.
std::string SpeechOutput::gatheredWith(const std::string& text) {
    if (!gatheringTitle()) return text;
    if (!gathered_.empty()) {
        const char last = gathered_.back();
        gathered_ += last == '.' || last == '!' || last == '?' ? " " : ". ";
    }
    gathered_ += text;
    return gathered_;
}

void SpeechOutput::windowActivated() {
    if (std::exchange(activated_, true)) return;
    const std::string gathered = std::exchange(gathered_, {});
    // A reader gone before it could read the title hears nothing there: the
    // texts are said now, as they would have been without it.
    if (!gathered.empty() && !readerReadsCaption()) sayit(gathered);
}

void SpeechOutput::restCaption() {
    attempt([&] {
        if (s_.window.caption() != kRestingCaption) s_.window.setCaption(kRestingCaption);
    });
}

bool SpeechOutput::readerReadsCaption() const {
    const int mode = state_.speechmode;
    return (mode == kModeNvda || mode == kModeWindowEyes) && s_.readerPresence.running();
}

void SpeechOutput::speakByVoice(const std::string& text, bool follows) {
    if (state_.sapiready == 1 && state_.voice) {
        state_.voice->speak(text, follows ? platform::SpeakAsync
                                          : platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    } else {
        s_.window.setCaption(text);
    }
}

void SpeechOutput::showInCaption(const std::string& text, const char* engine) {
    // A screen reader announces a caption only when it changes: the same
    // text twice goes through a blank first. One that reads the title as the
    // window is activated reads it changed or not.
    const bool readAsActivated = (focusReturning_ || !activated_) && readerReadsCaption();
    bool same = false;
    attempt([&] { same = s_.window.caption() == text; });
    if (same && readAsActivated) {
        silenceEarlierSpeech();
        return;
    }
    if (same) {
        attempt([&] { s_.window.setCaption(" " + text); });
        s_.scheduler.doEvents();
    }
    attempt([&] { s_.window.setCaption(text); });
    // Linux screen readers do not reliably read a changed title, so the text
    // also goes to the reader's speech service (which drops it when none
    // answers); but not as the window takes the focus, or before it was
    // first activated, when a running one reads the title itself. The
    // program's earlier speech stops either way.
    if (readAsActivated) {
        silenceEarlierSpeech();
    } else {
        attempt([&] { s_.screenReader.say(engine, text, true); });
    }
}

void SpeechOutput::silenceEarlierSpeech() {
    attempt([&] { s_.screenReader.silence(); });
}

void SpeechOutput::typeReadTitleKey() {
    {
        const platform::KeySendingGuard guard(state_.keysending);
        // Ctrl+Shift+T: Window-Eyes reads the window title.
        attempt([&] { s_.keys.sendChord({keys::kCtrl, keys::kShift, keys::kT}); });
        s_.scheduler.doEvents();
    }
    s_.scheduler.doEvents();
}

// The texts of one key follow each other, and the first of the next key cuts
// them short, as a screen reader silences itself at every key.
void SpeechOutput::speakByJaws(const std::string& text, bool firstOfKey) {
    if (!jawsMayAnswer()) throw std::runtime_error("speech-dispatcher does not answer");
    s_.screenReader.say("jaws", text, firstOfKey);
}

}  // namespace thezorvel
