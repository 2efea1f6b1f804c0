/*
 * Runs one program against simulated services on a scripted timeline and writes a transcript of
 * it. run reads the script and finds the program by name before play touches any folder; play then
 * enters the working folder, starts QApplication and hands over to Run. The services in Run share
 * one virtual clock, loop_, which gives the transcript its times and drives the audio rendering.
 */
#include "tools/scenario/runner.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/core/mixer.h"
#include "platform/core/mixer_sound_device.h"
#include "platform/core/random.h"
#include "platform/qt/line_edit_accessible.h"
#include "platform/sim/file_write_printer.h"
#include "platform/sim/scenario_programs.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_internet.h"
#include "platform/sim/sim_key_synth.h"
#include "platform/sim/sim_pointer.h"
#include "platform/sim/sim_process.h"
#include "platform/sim/sim_reader_presence.h"
#include "platform/sim/sim_screen_reader.h"
#include "platform/sim/sim_voice.h"
#include "platform/sim/sim_window_services.h"
#include "platform/sim/sound_recorder.h"
#include "platform/sim/transcript.h"
#include "tools/scenario/program_folder.h"
#include "tools/scenario/script.h"
#include "tools/scenario/timeline.h"

namespace scenario {

namespace {

namespace fs = std::filesystem;
using namespace platform;

struct ScriptText {
    std::string text;
    std::string name;    // for error messages
    std::string folder;  // served files are read from here
};

ScriptText readScript(const std::string& path) {
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        return {text.str(), "stdin", fs::current_path().string()};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the script " + path);
    text << in.rdbuf();
    // Made absolute now, because play changes the working directory before the program starts and
    // a relative folder would then point elsewhere.
    const fs::path parent = fs::absolute(path).parent_path();
    return {text.str(), path, parent.string()};
}

ProgramFactory findProgram(const std::string& name) {
    for (const ScenarioProgram& p : scenarioPrograms()) {
        if (name == p.name) return p.create;
    }
    return nullptr;
}

std::string knownPrograms() {
    std::string names;
    for (const ScenarioProgram& p : scenarioPrograms()) names += std::string(" ") + p.name;
    return names.empty() ? " (none)" : names;
}

// Playing sounds run on in virtual time: the mixer renders every stretch the
// clock moves over, so a one-shot ends and reports so when it would.
class SoundClock {
  public:
    explicit SoundClock(Mixer& mixer) : mixer_(mixer) {}
    void advance(long long fromMs, long long toMs) {
        // Subtracting two positions, instead of converting the length, keeps rounding from adding
        // up: at 44100 frames a second, ten steps of 1 ms give 441 frames in all, where converting
        // each step alone would give 440.
        long long frames = frameAt(toMs) - frameAt(fromMs);
        // Rendering goes in pieces that fit the buffer, so 2500 frames are taken as 1024, 1024 and
        // 452. Once no source is left the rest of the stretch is skipped.
        while (frames > 0 && mixer_.sourceCount() > 0) {
            const long long n = std::min<long long>(frames, kChunkFrames);
            mixer_.render(scratch_.data(), static_cast<std::size_t>(n));
            frames -= n;
        }
    }

  private:
    static constexpr long long kChunkFrames = 1024;
    long long frameAt(long long ms) const { return ms * mixer_.rate() / 1000; }
    Mixer& mixer_;
    // Two floats per frame. The rendered samples are thrown away; only the mixer's progress
    // matters here.
    std::array<float, 2 * kChunkFrames> scratch_{};
};

// The program on its simulated services, from load to its end or the
// script's. Declared in the order of their lifetimes: the window goes first.
class Run {
  public:
    // Members are built in the order they are declared in below, not in the order of this list.
    // Each reference passed on here is to a member declared earlier, so moving a field can hand a
    // service something not yet built.
    Run(const Options& options, const Script& script, const std::string& folder, std::ostream& out)
        : transcript_([this] { return loop_.nowMs(); }, out),
          sound_(device_, transcript_, folder),
          voices_(transcript_),
          screenReader_(transcript_),
          window_(transcript_, desktop_),
          keys_(transcript_, window_),
          internet_(transcript_, scheduler_),
          dialogs_(transcript_, folder),
          pointer_(transcript_, desktop_),
          process_(transcript_, folder, script.args),
          random_(options.seed),
          platform_{scheduler_, sound_,   voices_,  screenReader_, keys_,   internet_,
                    dialogs_,   pointer_, process_, window_,       random_, readerPresence_},
          stage_{loop_, desktop_, dialogs_, internet_, folder} {
        loop_.onAdvance([this](long long from, long long to) { soundClock_.advance(from, to); });
        // queueScript fills the timeline through stage_ and returns the time at which the loop is
        // to end.
        loop_.setEndMs(queueScript(script, stage_));
        printFileWrites(transcript_, folder);
    }
    // Both services let go of the window before it is destroyed, so neither is left with a
    // dangling pointer. File printing stops after the window has gone, so its destructor's writes
    // are still covered, but before transcript_, which the printing was given, is destroyed.
    ~Run() {
        desktop_.setWindow(nullptr);
        window_.attach(nullptr);
        program_.reset();
        stopPrintingFileWrites();
    }

    void play(ProgramFactory create) {
        // If creation throws, program_ stays null and the destructor still runs cleanly through
        // its steps.
        program_ = create(platform_);
        window_.attach(program_.get());
        desktop_.setWindow(program_.get());
        desktop_.start();
        try {
            while (!scheduler_.ended()) scheduler_.waitForEvents();
        } catch (const ProgramEnded&) {
            // The program ended, or the script ran out inside no handler.
        }
        // Written only when the loop has not finished, which tells a program that ended by itself
        // from a script that ran out.
        if (!loop_.finished()) transcript_.event("end");
    }

  private:
    SimEventLoop loop_;
    Scheduler scheduler_{loop_};
    Transcript transcript_;
    Mixer mixer_;
    MixerSoundDevice device_{mixer_};
    SoundClock soundClock_{mixer_};
    SoundRecorder sound_;
    SimDesktop desktop_{loop_};
    SimVoiceFactory voices_;
    SimScreenReader screenReader_;
    SimWindowServices window_;
    SimKeySynth keys_;
    SimInternet internet_;
    SimDialogs dialogs_;
    SimPointer pointer_;
    SimProcess process_;
    Random random_;
    SimReaderPresence readerPresence_;
    Platform platform_;
    Stage stage_;
    std::unique_ptr<ProgramWindow> program_;
};

int play(const Options& options, const Script& script, ProgramFactory create, std::ostream& out) {
    // Declared first so that it is destroyed last: a temporary folder is removed only after the
    // window and QApplication are gone.
    const ProgramFolder folder =
        options.dir
            ? ProgramFolder::given(*options.dir)
            : ProgramFolder::temporaryCopy(
                  (fs::path(options.buildFolder) / options.program).string(), options.program);
    // Relative paths resolve inside the program's folder from here on, so the script and the --dir
    // folder have to be resolved before this line.
    fs::current_path(folder.path());

    // The real window runs offscreen; QApplication keeps argc and argv.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "scenario";
    static char* argv[] = {name, nullptr};
    // Qt chooses its platform plugin while this object is constructed, so the environment variable
    // must be set by now.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(options.program));
    platform::installLineEditAccessible();  // text boxes read as in a real run

    {
        // The block destroys the Run before the flush, so anything its teardown still writes is
        // flushed too.
        Run run(options, script, folder.path(), out);
        run.play(create);
    }
    out.flush();
    return kRunOk;
}

}  // namespace

// The result tells the stages apart: an unreadable or malformed script or an unknown program gives
// kScriptError, while an exception out of play, a missing --dir folder included, gives
// kProgramFailed.
int run(const Options& options, std::ostream& out, std::ostream& err) {
    Script script;
    try {
        const ScriptText text = readScript(options.scriptPath);
        script = parseScript(text.text, text.name, text.folder);
    } catch (const std::exception& e) {
        err << "scenario: " << e.what() << '\n';
        return kScriptError;
    }
    const ProgramFactory create = findProgram(options.program);
    if (!create) {
        err << "scenario: unknown program \"" << options.program << "\"; known:" << knownPrograms()
            << '\n';
        return kScriptError;
    }
    try {
        return play(options, script, create, out);
    } catch (const std::exception& e) {
        // Sends out the transcript so far first, so that the error line follows it when both
        // streams go to one terminal.
        out.flush();
        err << "scenario: " << e.what() << '\n';
        return kProgramFailed;
    }
}

}  // namespace scenario
