#include "thezorvel/engine/preview_fader.h"

#include <algorithm>
#include <utility>

namespace thezorvel {

std::string PreviewFader::previewOf(int index) const {
    const std::string& mp3 = s_.store.entry(index).mp3;
    return mp3.empty() ? s_.previews.silentFile() : mp3;
}

void PreviewFader::forgetFadesOn(int channel) {
    if (fade_.trailchannel == channel) fade_.trailchannel = kNoChannel;
    if (fade_.fadeoutchannel == channel) fade_.fadeoutchannel = kNoChannel;
}

void PreviewFader::openOnChannel(const std::string& file) {
    // Whatever was fading on the channel is replaced by the new preview.
    forgetFadesOn(fade_.channel);
    if (!s_.previews.mp3open(fade_.channel, file, 0)) s_.previews.mp3stop(fade_.channel);
}

void PreviewFader::trailAbandonedFadeOut() {
    const int abandoned = fade_.fadeoutchannel;
    if (abandoned == kNoChannel || abandoned == fade_.channel || !(fade_.fadeoutlevel > 0)) return;
    const bool alreadyTrailing = fade_.trailchannel == abandoned;
    fade_.traillevel =
        alreadyTrailing ? std::min(fade_.traillevel, fade_.fadeoutlevel) : fade_.fadeoutlevel;
    fade_.trailchannel = abandoned;
}

void PreviewFader::fadeOutCurrent(double level) {
    trailAbandonedFadeOut();
    fade_.fadeoutchannel = fade_.channel;
    fade_.fadeoutlevel = level;
    startFading();
}

void PreviewFader::switchpreview(int target, int slide) {
    fadeOutCurrent(kFullLevel);
    if (slide != 0) {
        fade_.pannow[fade_.channel] = 0;
        fade_.pantarget[fade_.channel] = slide == -1 ? kSlideOffset : -kSlideOffset;
    }
    fade_.channel = theother(fade_.channel);
    s_.store.selected = target;
    // The other channel's earlier fade ends here: its preview is replaced.
    if (fade_.trailchannel == fade_.channel) fade_.trailchannel = kNoChannel;
    if (!s_.previews.mp3open(fade_.channel, previewOf(target), 0))
        s_.previews.mp3stop(fade_.channel);
    fade_.fadeinchannel = fade_.channel;
    fade_.fadeinlevel = 0;
    fade_.fadeinwithoutname = false;
    nameOwed_ = false;
    if (slide != 0) {
        fade_.pannow[fade_.channel] = slide == -1 ? -kSlideOffset : kSlideOffset;
        fade_.pantarget[fade_.channel] = 0;
    }
    startFading();
}

void PreviewFader::fadeInSelected(bool sayName) {
    trailAbandonedFadeOut();
    openOnChannel(previewOf(s_.store.selected));
    fade_.fadeinchannel = fade_.channel;
    fade_.fadeinlevel = 0;
    fade_.fadeinwithoutname = !sayName;
    nameOwed_ = false;
    fade_.fadeoutchannel = kNoChannel;
    fade_.fadeoutlevel = 0;
    fade_.pannow = {};
    fade_.pantarget = {};
    startFading();
}

void PreviewFader::startFading() {
    fade_.fading = 1;
    if (s_.wakeTick) s_.wakeTick();
}

void PreviewFader::Timer1_Timer() {
    bool endTick = false;
    handleFocus(endTick);
    if (endTick) return;
    sayOwedName();
    if (s_.store.entry(s_.store.selected).playonce == 0) s_.previews.mp3loopcheck(fade_.channel);
    if (fade_.fading != 0) stepFades();
}

namespace {
// The position moves on in the mixer's steps: a looping preview is watched
// every tick from a little before its end.
constexpr int kLoopMarginMs = 100;
}  // namespace

int PreviewFader::nextTickMs() const {
    if (fade_.fading != 0 || nameOwed_) return kTickMs;
    const std::optional<int> loopEnds = msUntilLoopEnds();
    return loopEnds && *loopEnds < kRestingTickMs + kLoopMarginMs ? kTickMs : kRestingTickMs;
}

// The loop check rewinds a looping preview at the first tick after its end.
// The silent file is never heard: rewinding it can wait.
std::optional<int> PreviewFader::msUntilLoopEnds() const {
    const Entry selected = s_.store.entry(s_.store.selected);
    if (selected.playonce != 0 || selected.mp3.empty()) return std::nullopt;
    const platform::PreviewPlayer* player = s_.previews.player(fade_.channel);
    if (!player || !player->isRunning() || player->rate() <= 0) return std::nullopt;
    return static_cast<int>((player->stopTime() - player->currentPosition()) / player->rate() *
                            1000);
}

void PreviewFader::handleFocus(bool& endTick) {
    if (s_.window.isMinimized()) {
        if (const std::optional<int> volume = s_.previews.volume(fade_.channel)) {
            const double level = kFullLevel + *volume / 50.0;
            if (level > 0) fadeOutCurrent(level);
        }
    }
    // Until the window has first been activated, it is not "elsewhere".
    if (!windowShown_) return;
    // The program's own dialogs and boxes keep the player here; so does a
    // keyboard focus that Qt does not count as the program's but no other
    // program holds (PointerRoot).
    const bool active =
        s_.window.applicationActive() || (fade_.appactive == 1 && s_.window.holdsKeyboardNow());
    if (!active && fade_.appactive == 1) {
        fadeOutCurrent(kFullLevel);
        // The player is in another window now: a name due part-way into a
        // fade-in would be said in its turn.
        fade_.fadeinwithoutname = true;
        fade_.appactive = 0;
        // The title is left as it is: a screen reader would read a change
        // of it in the player's new window. It rests on the return.
    }
    if (active && fade_.appactive == 0) {
        if (s_.window.isMinimized() || s_.editorShown()) {
            endTick = true;
            return;
        }
        // An empty MP3 path opens nothing here; the channel is then stopped.
        openOnChannel(s_.store.entry(s_.store.selected).mp3);
        fade_.fadeinchannel = fade_.channel;
        fade_.fadeinlevel = 0;
        fade_.fadeinwithoutname = std::exchange(fade_.returnwithoutname, false);
        fade_.fading = 1;
        fade_.appactive = 1;
    }
}

void PreviewFader::windowActivated() {
    if (std::exchange(windowShown_, true)) {
        returnFromElsewhere();
        return;
    }
    // The start's first fade-in may have its name still to say: it joins
    // what the title gathered, for the reader's one reading of it.
    if (s_.speech.readerReadsCaption() && !s_.editorShown() && fade_.fadeinchannel != kNoChannel &&
        !fade_.fadeinwithoutname && fade_.fadeinlevel < kNameLevel) {
        fade_.fadeinwithoutname = true;
        saySelectedName();
    }
    s_.speech.windowActivated();
}

void PreviewFader::setWindowShown() {
    windowShown_ = true;
    s_.speech.windowActivated();
}

// Back from the program's own box or dialog, the title holds its outcome;
// back from elsewhere, it holds the selected name the reader reads there,
// or rests, so no old text is read.
void PreviewFader::returnFromElsewhere() {
    if (fade_.appactive == 1) return;
    if (s_.speech.readerReadsCaption() && !s_.window.isMinimized() && !s_.editorShown() &&
        selectedNameIsRead()) {
        const platform::FocusReturn back = s_.speech.focusReturns();
        saySelectedName();
        returnWithoutName();
        return;
    }
    s_.speech.restCaption();
}

bool PreviewFader::selectedNameIsRead() const {
    const Entry selected = s_.store.entry(s_.store.selected);
    return !selected.name.empty() && selected.readname == 1;
}

void PreviewFader::editorClosed(bool sayName) {
    fadeInSelected(sayName);
    // This fade-in is the window's return, also after a visit elsewhere.
    if (s_.window.applicationActive() && !s_.window.isMinimized()) fade_.appactive = 1;
}

void PreviewFader::stepFades() {
    bool done = true;
    done = stepFadeIn() && done;
    done = stepFadeOut() && done;
    done = stepTrail() && done;
    done = stepSlides() && done;
    if (done) fade_.fading = 0;
}

bool PreviewFader::stepFadeIn() {
    if (fade_.fadeinchannel == kNoChannel || fade_.fadeinlevel >= kFullLevel) return true;
    fade_.fadeinlevel = std::min(fade_.fadeinlevel + kFadeStep, kFullLevel);
    s_.previews.setVolume(fade_.fadeinchannel, previewVolume(fade_.fadeinlevel));
    if (fade_.fadeinlevel == kNameLevel && !fade_.fadeinwithoutname) {
        nameOwed_ = !playerHere();
        if (!nameOwed_) saySelectedName();
    }
    return fade_.fadeinlevel >= kFullLevel;
}

// The player may have gone to another window since the fade began, before
// the window is told: the name would be said in that window's turn. Until
// the window's first activation it is the program's turn all the same.
bool PreviewFader::playerHere() const {
    return !windowShown_ || s_.window.holdsKeyboardNow();
}

// A player back before the window learnt they had left (it never does
// then) hears the name held back for them; one who stays away is owed
// nothing, the return says it.
void PreviewFader::sayOwedName() {
    if (!nameOwed_) return;
    if (fade_.appactive == 0) {
        nameOwed_ = false;
    } else if (s_.window.holdsKeyboardNow()) {
        nameOwed_ = false;
        saySelectedName();
    }
}

void PreviewFader::saySelectedName() {
    if (selectedNameIsRead()) s_.speech.sayit(s_.store.entry(s_.store.selected).name);
}

bool PreviewFader::stepFadeOut() {
    if (fade_.fadeoutchannel == kNoChannel || !(fade_.fadeoutlevel > 0)) return true;
    fade_.fadeoutlevel = std::max(fade_.fadeoutlevel - kFadeStep, 0.0);
    s_.previews.setVolume(fade_.fadeoutchannel, previewVolume(fade_.fadeoutlevel));
    if (fade_.fadeoutlevel > 0) return false;
    s_.previews.mp3stop(fade_.fadeoutchannel);
    return true;
}

bool PreviewFader::stepTrail() {
    if (fade_.trailchannel == kNoChannel) return true;
    fade_.traillevel = std::max(fade_.traillevel - kFadeStep, 0.0);
    s_.previews.setVolume(fade_.trailchannel, previewVolume(fade_.traillevel));
    if (fade_.traillevel > 0) return false;
    s_.previews.mp3stop(fade_.trailchannel);
    fade_.trailchannel = kNoChannel;
    return true;
}

bool PreviewFader::stepSlides() {
    bool done = true;
    for (int c = 0; c < kPreviewChannels; ++c) {
        int& now = fade_.pannow[c];
        const int target = fade_.pantarget[c];
        if (now == target) continue;
        now =
            now < target ? std::min(now + kSlideStep, target) : std::max(now - kSlideStep, target);
        s_.previews.setBalance(c, now);
        if (now != target) done = false;
    }
    return done;
}

}  // namespace thezorvel
