#include "thezorvel/engine/launcher.h"

#include <utility>

#include "platform/core/leftover_temporaries.h"
#include "platform/core/textfile.h"
#include "thezorvel/engine/file_paths.h"
#include "thezorvel/engine/settings_text.h"
#include "thezorvel/engine/shelf_file.h"
#include "thezorvel/engine/speech_settings.h"

namespace thezorvel {

namespace {

constexpr const char* kShelfFile = "shelf.ini";
constexpr const char* kProgressFile = "progress2.ini";
constexpr const char* kErrorLogFile = "debuglog.txt";

}  // namespace

Launcher::Launcher(platform::Platform& platform, TextCanvas& canvas,
                   std::function<bool()> editorShown)
    : platform_(platform),
      folder_(platform.process.programFolder()),
      log(thezorvel::programFile(folder_, kErrorLogFile)),
      speech(SpeechOutput::Services{platform.scheduler, platform.voices, platform.screenReader,
                                    platform.readerPresence, platform.keys, platform.window, canvas,
                                    log}),
      effects(platform.sound, folder_, log),
      previews(platform.sound, folder_),
      fader(PreviewFader::Services{store, previews, speech, platform.window, std::move(editorShown),
                                   [this] { wakePreviewTick(); }}),
      wait(platform.scheduler),
      Timer1(
          platform.scheduler, [this] { previewTick(); }, kTickMs, false) {}

// The tick runs every kTickMs only while something needs it; resting, it
// costs the machine nothing between its rare looks.
void Launcher::previewTick() {
    lastTickMs_ = platform_.scheduler.nowMs();
    fader.Timer1_Timer();
    const int next = fader.nextTickMs();
    if (Timer1.interval() != next) Timer1.setInterval(next);
}

void Launcher::wakePreviewTick() {
    if (!Timer1.enabled() || Timer1.interval() == kTickMs) return;
    // On the tick's own step, as if it had never rested.
    const long long since = platform_.scheduler.nowMs() - lastTickMs_;
    Timer1.setInterval(kTickMs - static_cast<int>(since % kTickMs));
}

std::string Launcher::programFile(const std::string& name) const {
    return thezorvel::programFile(folder_, name);
}

void Launcher::removeLeftoverTemporaries() {
    platform::removeLeftoverTemporaries(
        folder_, {kShelfFile, kProgressFile},
        {keptCopyNames(kShelfFile, kChangedCopy), keptCopyNames(kShelfFile, kDamagedCopy),
         keptCopyNames(kProgressFile, kDamagedCopy)});
}

void Launcher::loadjaws() {
    speech.loadjaws();
    speech.onJawsFoundLost([this] {
        // Marked before the notice: the voice dispatches events as it
        // speaks, and the reader's news of this loss may be among them.
        fellBackBeforeNews_ = true;
        fallBack(platform_.screenReader.lastError());
    });
    platform_.screenReader.onStateChange([this](platform::ReaderState state,
                                                const std::string& reason,
                                                const std::vector<std::string>& unsaid) {
        screenReaderChanged(state, reason, unsaid);
    });
}

void Launcher::jawsChosen() {
    fellBackBeforeNews_ = false;
    platform_.screenReader.lookAgainNow();
}

// The texts the reader never spoke follow the notice, each whole, when this
// loss took mode 3 away; in the other modes the title shows them. When a
// text found the loss first, it was said after the notice in their place:
// it is newer than all of them, and replaces them as a key's text cuts the
// speech before it short, so that the last text heard is the latest.
void Launcher::screenReaderChanged(platform::ReaderState state, const std::string& reason,
                                   const std::vector<std::string>& unsaid) {
    SpeechState& speaking = speech.state();
    speaking.jawsready = state == platform::ReaderState::Ready ? 1 : 0;
    const bool toldAlready = std::exchange(fellBackBeforeNews_, false);
    if (state != platform::ReaderState::Unavailable) return;
    if (speaking.speechmode != kModeJaws) {
        if (!toldAlready) log.add("The screen reader does not answer: " + reason);
        return;
    }
    fallBack(reason);
    for (const std::string& text : unsaid) {
        speech.followNext();
        sayit(text);
    }
}

void Launcher::fallBack(const std::string& reason) {
    log.add("The screen reader does not answer: " + reason);
    jawsNotResponding();
    saveprogress();
}

void Launcher::sayit(const std::string& text) {
    speech.sayit(text);
}

void Launcher::jawsNotResponding() {
    speech.state().speechmode = kModeSapi;
    platform_.window.setCaption(kRestingCaption);
    sayit("Jaws does not seem to be responding, Sapi on.");
}

void Launcher::loadshelf(int tempsilent) {
    ShelfRead read = loadShelfFile(programFile(kShelfFile), store);
    shelfKnown_ = std::move(read.text);
    // What loadprogress could not say before the greeting comes first.
    std::string notices = std::exchange(startNotice_, {});
    const auto notice = [&notices](const std::string& text) {
        if (text.empty()) return;
        notices += (notices.empty() ? "" : "  ") + text;
    };
    if (!read.unreadable.empty()) {
        shelfKept_ = true;
        log.add("shelf.ini could not be read: " + read.unreadable);
        notice("Your entries could not be read: " + read.unreadable +
               ". Changes will not be saved.");
    }
    store.selected = firstSelection(store);
    notice(leftOutNotice(read));
    if (!notices.empty()) {
        sayit(notices);
        // The preview starts silently, so no entry's name cuts the notice short.
        if (store.entrycount > 0) tempsilent = 1;
    }
    FadeState& fade = fader.state();
    fade.channel = PreviewFader::theother(fade.channel);
    if (tempsilent == 1) {
        fader.openOnChannel(previews.silentFile());
    } else {
        fader.fadeInSelected();
    }
    Timer1.setEnabled(true);
}

bool Launcher::saveshelf() {
    if (shelfKept_) return false;
    const std::string path = programFile(kShelfFile);
    if (const ShelfChange change = keepChangedShelf(path, shelfKnown_); change.changed)
        sayit(changedShelfNotice(change));
    try {
        shelfKnown_ = saveShelfFile(path, store);
        return true;
    } catch (const platform::FileError& e) {
        log.add(std::string("error in saveshelf: ") + e.what());
        sayit(std::string("Your entries could not be saved: ") + e.what() + ".");
        return false;
    }
}

void Launcher::loadprogress() {
    const SettingsRead read = loadSpeechSettings(programFile(kProgressFile));
    if (!read.unreadable.empty()) {
        progressKept_ = true;
        const std::string notice = "progress2.ini could not be read: " + read.unreadable +
                                   ". The speech settings will not be saved.";
        log.add(notice);
        startNotice_ = notice;
    }
    if (!read.found) return;
    speech.takeSettings(read.settings);
    try {
        speech.applyRate(read.settings.sapirate);
    } catch (const std::exception& e) {
        log.add(std::string("error in loadprogress: ") + e.what());
    }
}

void Launcher::saveprogress() {
    if (progressKept_) return;
    try {
        saveSpeechSettings(programFile(kProgressFile), speech.settings());
    } catch (const platform::FileError& e) {
        // The new settings hold for this run all the same.
        log.add(std::string("error in saveprogress: ") + e.what());
        sayit(std::string("Your speech settings could not be saved: ") + e.what() + ".");
    }
}

}  // namespace thezorvel
