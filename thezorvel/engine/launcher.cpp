#include "thezorvel/engine/launcher.h"

#include "platform/core/leftover_temporaries.h"
#include "platform/core/textfile.h"
#include "thezorvel/engine/file_paths.h"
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
                                    platform.keys, platform.window, canvas, log}),
      effects(platform.sound, folder_, log),
      previews(platform.sound, folder_),
      fader(
          PreviewFader::Services{store, previews, speech, platform.window, std::move(editorShown)}),
      wait(platform.scheduler),
      Timer1(
          platform.scheduler, [this] { fader.Timer1_Timer(); }, kTickMs, false) {}

std::string Launcher::programFile(const std::string& name) const {
    return thezorvel::programFile(folder_, name);
}

void Launcher::removeLeftoverTemporaries() {
    platform::removeLeftoverTemporaries(folder_, {kShelfFile, kProgressFile});
}

void Launcher::loadshelf(int tempsilent) {
    const ShelfRead read = loadShelfFile(programFile(kShelfFile), store);
    if (!read.unreadable.empty()) {
        shelfKept_ = true;
        log.add("shelf.ini could not be read: " + read.unreadable);
        sayit("Your entries could not be read: " + read.unreadable +
              ". Changes will not be saved.");
    }
    store.selected = firstSelection(store);
    // A notice starts the preview silently, so no entry's name cuts it short.
    if (const std::string notice = leftOutNotice(read); !notice.empty()) {
        sayit(notice);
        tempsilent = 1;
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
    try {
        saveShelfFile(programFile(kShelfFile), store);
        return true;
    } catch (const platform::FileError& e) {
        log.add(std::string("error in saveshelf: ") + e.what());
        sayit("Your entries could not be saved.");
        return false;
    }
}

void Launcher::loadprogress() {
    const SettingsRead read = loadSpeechSettings(programFile(kProgressFile));
    if (!read.unreadable.empty()) {
        progressKept_ = true;
        log.add("progress2.ini could not be read: " + read.unreadable +
                ". The speech settings will not be saved.");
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
    saveSpeechSettings(programFile(kProgressFile), speech.settings());
}

}  // namespace thezorvel
