#include "velloq/program/velloq_window.h"

#include <QPainter>
#include <exception>

#include "platform/core/leftover_temporaries.h"
#include "platform/core/textfile.h"
#include "platform/sim/scenario_programs.h"
#include "velloq/engine/own_files.h"
#include "velloq/program/grid_picture.h"
#include "velloq/program/speech_settings.h"

namespace velloq {

namespace {

constexpr const char* kProgramName = "velloq";

}  // namespace

VelloqWindow::VelloqWindow(platform::Platform& platform)
    : ProgramWindow(platform.scheduler),
      p_(platform),
      speech_(platform),
      game_(platform.process.programFolder(),
            Seams{[this](const std::string& text) { speech_.sayit(text); },
                  [this] { drawscreen(); }}),
      Holder(platform.scheduler),
      soundbuffers_(platform.sound, kVelloqSoundSlots),
      oneShots_(soundbuffers_) {
    setWindowTitle("Brelin's Velloq");
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

std::string VelloqWindow::folderFile(const std::string& name) const {
    return p_.process.programFolder() + "/" + name;
}

std::string VelloqWindow::titleText() const {
    return std::string("Brelin's Velloq (v") + kVersion + ")";
}

void VelloqWindow::Form_Load() {
    editor_.editmode = 0;
    if (editor_.editmode == 1) askForEditor();
    try {
        startUp();
    } catch (const std::exception& e) {
        log_.line(std::string("error: ") + e.what());
        log_.close();
        p_.scheduler.endProgram();
    }
}

void VelloqWindow::startUp() {
    startVoice();
    log_.open(folderFile("debuglog.txt"));
    if (p_.process.previousInstance(kProgramName)) refuseSecondCopy();
    // No other copy runs now, so none of these saves is under way: what a
    // crash left half-saved goes. (Saved games bear names the player typed,
    // which cannot be told from other files; no typed name may look like one
    // of these temporaries.)
    platform::removeLeftoverTemporaries(p_.process.programFolder(), kSelfSavedFiles);
    speech_.keysending = 0;
    speech_.setRate(3);
    speech_.voice().setVolume(platform::Voice::kMaxVolume);
    log_.line("Starting program");
    log_.line("Brelin disabled DirectSound in this version.");
    log_.line(std::string("Version is ") + kVersion);
    writeVersionFile();
    p_.window.setCaption(titleText());
    speech_.speechmode = kCaptionMode;
    log_.line("Sapi is set to " + std::to_string(speech_.speechmode));
    // The main menu, no mission, the walled placeholder grid, no events, the
    // cursor on the start tile that no map has set yet.
    setStartValues(st());
    if (editor_.editmode == 1) {
        flow().menustate = 0;
        flow().mission = kEditorMission;
    }
    log_.line("Loading settings/progress");
    loadSpeechSettings();
    checkSoundOutput();
    log_.line("Startup finished.");
    log_.close();
    p_.screenReader.onStateChange([this](platform::ReaderState state, const std::string& reason,
                                         const std::vector<std::string>& /*unsaid: in the title*/) {
        if (state == platform::ReaderState::Unavailable)
            log_.append("The screen reader did not answer: " + reason);
        speech_.screenReaderChanged(state);
    });
    drawscreen();
}

// The start cannot go on without the voice, and no log exists yet to say
// why: the player is told before the program ends.
void VelloqWindow::startVoice() {
    try {
        speech_.createVoice();
    } catch (const platform::VoiceError& error) {
        p_.dialogs.messageBox(std::string("Velloq cannot start without its voice: ") +
                              error.what());
        throw;
    }
}

void VelloqWindow::refuseSecondCopy() {
    log_.line("Previous instance");
    log_.close();
    p_.scheduler.doEvents();
    p_.dialogs.messageBox("This game is already running.");
    p_.scheduler.endProgram();
}

void VelloqWindow::writeVersionFile() {
    try {
        platform::TextFileWriter out(folderFile("myversion.txt"));
        out.line(kVersion);
        out.commit();
    } catch (const platform::FileError& e) {
        noteAtStart(std::string("myversion.txt could not be written: ") + e.what() + ".");
    }
}

void VelloqWindow::loadSpeechSettings() {
    const SettingsRead read = readSpeechSettings(folderFile("progress.ini"));
    if (read.file == SettingsFile::Missing) return;
    if (read.file == SettingsFile::Inaccessible) {
        progressKept_ = true;
        noteAtStart("progress.ini could not be read: " + read.reason +
                    ". The default speech settings stay, and it will not be saved.");
        return;
    }
    if (read.file == SettingsFile::Unreadable) {
        noteAtStart("progress.ini could not be read; the default speech settings stay.");
        return;
    }
    speech_.speechmode = read.settings.speechmode;
    speech_.setRate(read.settings.rate);
}

// Only the voice needs the sound output, so the game goes on without it. The
// voice's greeting would carry the news unheard: in its mode a message box,
// which a screen reader reads, says it as well.
void VelloqWindow::checkSoundOutput() {
    try {
        p_.sound.checkOutput();
    } catch (const platform::SoundError& error) {
        const std::string notice = std::string("The sound output could not be opened: ") +
                                   error.what() + ". Sapi, Velloq's own voice, cannot be heard.";
        noteAtStart(notice);
        if (speech_.speechmode == kVoiceMode)
            p_.dialogs.messageBox(notice + "  Press Tab for the screen reader.");
    }
}

void VelloqWindow::noteAtStart(const std::string& notice) {
    log_.line(notice);
    startNotices_ += "  " + notice;
}

void VelloqWindow::saveprogress() {
    if (progressKept_) return;
    writeSpeechSettings(folderFile("progress.ini"), {speech_.speechmode, speech_.rate()});
}

void VelloqWindow::Form_Activate() {
    if (menu_.greeted) return;
    menu_.greeted = true;
    const platform::FocusReturn firstFocus = speech_.focusReturns();
    sayit(std::string("Welcome to Velloq, rough beta version ") + kVersion +
          ", by Brelin.  Main menu." + startNotices_);
}

void VelloqWindow::Form_KeyDown(int KeyCode, int Shift) {
    // Keys pressed while sayit types the screen-reader keystroke.
    if (speech_.keysending == 1) return;
    if (KeyCode == keys::kCtrl) {
        sayit("");
        return;
    }
    if (KeyCode == keys::kOemExtra || KeyCode == keys::kAlt || KeyCode == keys::kShift) return;
    if (everyStateKey(KeyCode)) return;
    if (flow().menustate != 0) {
        menuKey(KeyCode);
        return;
    }
    if (editor_.editmode == 1) editorKey(KeyCode, Shift);
    if (!gameKeys(KeyCode, Shift)) return;
    drawscreen();
}

void VelloqWindow::drawscreen() {
    update();
}

void VelloqWindow::Form_Paint() {
    QPainter painter(this);
    paintWindow(painter, QSizeF(width(), height()), st(), titleShown_);
}

void VelloqWindow::Form_Resize() {
    drawscreen();
}

}  // namespace velloq

SCENARIO_PROGRAM(velloq) {
    return std::make_unique<velloq::VelloqWindow>(platform);
}
