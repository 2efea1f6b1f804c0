#include "thezorvel/shell/zorvel_window.h"

#include <QPainter>
#include <QResizeEvent>

#include "platform/api/sound.h"
#include "platform/sim/scenario_programs.h"
#include "thezorvel/engine/file_paths.h"

namespace thezorvel {

namespace {

constexpr const char* kSoundDeviceMessage =
    "Unable to start DirectSound. Check to see that your sound card is properly installed.  Try "
    "running vantrel.exe from your Fennick folder.  For some people, this can correct this issue.";
constexpr const char* kFontName = "Arial";
constexpr int kFontPoints = 28;

}  // namespace

ZorvelWindow::ZorvelWindow(platform::Platform& platform)
    : ProgramWindow(platform.scheduler),
      p_(platform),
      Frame1(new EntryEditor(this)),
      launcher_(platform, *this, [this] { return Frame1->shown(); }) {
    // The caption the window was designed with, which screen readers read.
    p_.window.setCaption(kRestingCaption);
}

// The editor, when shown, fills the window.
void ZorvelWindow::resizeEvent(QResizeEvent* e) {
    ProgramWindow::resizeEvent(e);
    Frame1->setGeometry(rect());
}

void ZorvelWindow::Form_Load() {
    if (p_.process.previousInstance(kProgramName)) p_.scheduler.endProgram();
    launcher_.removeLeftoverTemporaries();
    launcher_.fader.state().appactive = 1;
    version = kVersion;
    launcher_.tables.fill();
    startSpeechEngines();
    openSoundDevice();
    fillSoundSlots();
    launcher_.loadprogress();
    // A running screen reader reads the title as the window is first
    // activated: the greeting is left to that reading.
    const std::string greeting = "The Zorvel (version " + version + ") by Brelin";
    if (launcher_.speech.readerReadsCaption()) {
        launcher_.speech.leaveToTitle(greeting);
    } else {
        launcher_.sayit(greeting);
    }
    launcher_.hold(1);
    const std::string commandLine = p_.process.commandLine();
    launcher_.store.curshelf = kFirstShelf;
    if (commandLine.empty()) {
        launcher_.loadshelf(0);
    } else {
        launcher_.loadshelf(1);
        openEditorForFile(commandLine);
    }
}

void ZorvelWindow::startSpeechEngines() {
    SpeechOutput& speech = launcher_.speech;
    speech.state().sapiready = 0;
    speech.setupsapi();
    speech.state().sapirate = kStartRate;
    speech.applyRate(kStartRate);
    launcher_.loadjaws();
}

// Without a sound device the program says so and ends. The reason goes into
// the box as well as the error log, since the player never sees the log.
void ZorvelWindow::openSoundDevice() {
    launcher_.effects.soundready = kDeviceReady;
    launcher_.effects.maxslot = kSlotCount - 1;
    try {
        p_.sound.checkOutput();
    } catch (const platform::SoundError& error) {
        launcher_.log.add(std::string("The sound output could not be opened: ") + error.what());
        p_.dialogs.messageBox(std::string(kSoundDeviceMessage) +
                              "  The sound system said: " + error.what());
        p_.scheduler.endProgram();
    }
}

void ZorvelWindow::fillSoundSlots() {
    const std::string shelfSound = launcher_.programFile("sounds/menu/shelf.wav");
    for (int slot = 0; slot <= launcher_.effects.maxslot; ++slot)
        launcher_.effects.setsound(slot, shelfSound);
}

// The program was started on a file: the editor opens on a new entry for it.
void ZorvelWindow::openEditorForFile(const std::string& commandLine) {
    const std::string path = stripQuotes(commandLine);
    Frame1->setListLines(drawlist1(launcher_.store));
    Frame1->setSaveMode(SaveMode::Add);
    EntryEditor::setText(Frame1->Text1, nameFromPath(path));
    EntryEditor::setText(Frame1->Text2, path);
    Frame1->showLaidOut();
    launcher_.sayit("Edit your new entry");
}

void ZorvelWindow::Form_Activate() {
    const QSize frame = frameGeometry().size() - size();
    resize(kWindowWidthTwips / platform::kTwipsPerPixel - frame.width(),
           kWindowHeightTwips / platform::kTwipsPerPixel - frame.height());
    launcher_.fader.windowActivated();
    launcher_.wakePreviewTick();
}

// The preview fades away as the player leaves or minimises the window.
void ZorvelWindow::Form_Deactivate() {
    launcher_.wakePreviewTick();
}

void ZorvelWindow::Form_Resize() {
    launcher_.wakePreviewTick();
}

void ZorvelWindow::showLines(const std::vector<DrawnLine>& lines) {
    drawn_ = lines;
    update();
}

void ZorvelWindow::Form_Paint() {
    QPainter painter(this);
    // The shown editor covers the spoken text; none is drawn under it.
    if (Frame1->shown()) painter.setClipRegion(QRegion(rect()).subtracted(Frame1->geometry()));
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(QFont(kFontName, kFontPoints));
    const int ascent = painter.fontMetrics().ascent();
    // Drawing positions are the top of the letters (sayitLines' y); Qt draws
    // at the baseline, one ascent lower.
    for (const DrawnLine& line : drawn_)
        painter.drawText(line.x, line.y + ascent, QString::fromStdString(line.text));
}

}  // namespace thezorvel

SCENARIO_PROGRAM(thezorvel) {
    return std::make_unique<thezorvel::ZorvelWindow>(platform);
}
