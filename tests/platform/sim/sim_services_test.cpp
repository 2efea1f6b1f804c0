// The sim stand-ins as the transcript shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sim/display_path.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_pointer.h"
#include "platform/sim/sim_process.h"
#include "platform/sim/sim_window_services.h"
#include "platform/sim/sound_recorder.h"
#include "tests/platform/qt_app.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives a test a transcript that prints into a string, stamped by the loop's virtual clock.
// Nothing in these tests moves that clock, hence the 0 at the start of each expected line.
class Printed : public ::testing::Test {
  protected:
    // Empties the stream as it reads, so each check sees only what was printed since the last
    // call.
    std::string lines() {
        std::string text = out.str();
        out.str("");
        return text;
    }
    SimEventLoop loop;
    Scheduler scheduler{loop};
    std::ostringstream out;
    // Declared last because it writes to the stream and its clock reads the loop.
    Transcript transcript{[this] { return loop.nowMs(); }, out};
};

// --- sound ---

class FakeBuffer final : public SoundBuffer {
  public:
    void play(bool) override { playing_ = true; }
    void stop() override { playing_ = false; }
    // Refuses a value outside -10000 to 0 before storing it, so the old volume survives and the
    // recorder has a failing call to pass on.
    void setVolume(int v) override {
        if (v < -10000 || v > 0) throw SoundError("volume");
        volume_ = v;
    }
    void setPan(int p) override { pan_ = p; }
    // 0 selects 22050, the rate a new buffer starts with.
    void setFrequency(int hz) override { frequency_ = hz == 0 ? 22050 : hz; }
    void setCurrentPosition(long) override {}
    bool isPlaying() const override { return playing_; }
    int volume() const override { return volume_; }
    int pan() const override { return pan_; }
    int frequency() const override { return frequency_; }
    long currentPosition() const override { return 0; }
    long lengthBytes() const override { return 0; }

  private:
    bool playing_ = false;
    int volume_ = 0, pan_ = 0, frequency_ = 22050;
};

class FakeDevice final : public SoundDevice {
  public:
    // Fails by file name alone and never touches the disk, so the test can use paths that do not
    // exist.
    std::unique_ptr<SoundBuffer> createBufferFromFile(const std::string& path, int) override {
        if (path.ends_with("missing.wav")) throw SoundError("cannot load " + path);
        return std::make_unique<FakeBuffer>();
    }
};

// Settings are printed only when the value changes: volume 0 matches the starting value and the
// second -600 repeats the first, so one volume line remains. Actions such as play and position are
// printed on each call, even when repeated. A call the device refuses reaches the caller as
// SoundError and leaves no line, which is why sound 6 does not appear.
TEST_F(Printed, SoundRecorderPrintsActionsAndChangedSettings) {
    FakeDevice device;
    SoundRecorder sound(device, transcript, "/games/probe");
    auto buffer = sound.createBufferFromFile("/games/probe/sounds/a.wav", 5);
    buffer->setVolume(0);  // unchanged
    buffer->setVolume(-600);
    buffer->setVolume(-600);
    EXPECT_THROW(buffer->setVolume(1), SoundError);
    buffer->setPan(300);
    buffer->setFrequency(22050);  // unchanged
    buffer->setFrequency(11025);
    buffer->setCurrentPosition(0);
    buffer->play(true);
    buffer->play(true);
    buffer->stop();
    EXPECT_THROW(sound.createBufferFromFile("/games/probe/missing.wav", 6), SoundError);
    EXPECT_EQ(lines(),
              "0 sound 5 load sounds/a.wav\n"
              "0 sound 5 volume -600\n"
              "0 sound 5 pan 300\n"
              "0 sound 5 frequency 11025\n"
              "0 sound 5 position 0\n"
              "0 sound 5 play loop\n"
              "0 sound 5 play loop\n"
              "0 sound 5 stop\n");
}

// --- dialogs and process ---

TEST_F(Printed, DialogsTakeQueuedAnswersAndCancelWithoutOne) {
    const fs::path folder = fs::temp_directory_path() / "sim_dialogs_test";
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // openFile is asked for it.
    std::ofstream(folder / "here.txt") << "x";
    SimDialogs dialogs(transcript, folder.string());
    dialogs.messageBox("Say \"hi\"");
    dialogs.answer("Ann");
    dialogs.answerCancel();
    EXPECT_EQ(dialogs.inputBox("Name?", "Top 10", "x"), "Ann");
    // This call takes the queued cancel and the next finds the queue empty; inputBox returns an
    // empty string for both. The default "x" given above is not printed either.
    EXPECT_EQ(dialogs.inputBox("Name?", "Top 10"), "");
    EXPECT_EQ(dialogs.inputBox("Again?", ""), "");
    dialogs.answer("here.txt");
    dialogs.answer("gone.txt");
    EXPECT_EQ(dialogs.openFile("Text|*.txt"), (folder / "here.txt").string());
    // An answer naming a file that is not in the folder counts as no choice, though the dialog is
    // still printed.
    EXPECT_EQ(dialogs.openFile("Text|*.txt"), std::nullopt);
    EXPECT_EQ(lines(),
              "0 msgbox \"Say \\\"hi\\\"\"\n"
              "0 inputbox \"Name?\" \"Top 10\"\n"
              "0 inputbox \"Name?\" \"Top 10\"\n"
              "0 inputbox \"Again?\" \"\"\n"
              "0 filedialog \"Text|*.txt\"\n"
              "0 filedialog \"Text|*.txt\"\n");
    fs::remove_all(folder);
}

// inputBoxOrCancel keeps apart what inputBox merges: an empty string means the player entered
// nothing, nullopt means a cancel or no answer left.
TEST_F(Printed, AnAnswerQueuedEmptyIsAnEmptyEnterNotACancel) {
    SimDialogs dialogs(transcript, ".");
    dialogs.answer("");
    dialogs.answerCancel();
    EXPECT_EQ(dialogs.inputBoxOrCancel("Name?", "Top 10"), std::optional<std::string>(""));
    EXPECT_EQ(dialogs.inputBoxOrCancel("Name?", "Top 10"), std::nullopt);
    EXPECT_EQ(dialogs.inputBoxOrCancel("Name?", "Top 10"), std::nullopt);  // none queued
}

TEST_F(Printed, LaunchShowsPathsFromTheProgramFolder) {
    SimProcess process(transcript, "/games/zorvel", {"a", "b c"});
    // Arguments are joined with single spaces and no quotes, so the boundary inside "b c" is lost.
    EXPECT_EQ(process.commandLine(), "a b c");
    EXPECT_FALSE(process.previousInstance("zorvel"));
    // The program folder itself prints as a dot, while a path outside it, as in the next launch,
    // keeps its full form.
    EXPECT_TRUE(process.launch("/games/zorvel/updater.x", {"1.2"}, "/games/zorvel"));
    EXPECT_TRUE(process.launch("/opt/other/run", {}, "/opt/other"));
    EXPECT_EQ(lines(),
              "0 launch \"updater.x\" \"1.2\" dir \".\"\n"
              "0 launch \"/opt/other/run\" dir \"/opt/other\"\n");
}

TEST(DisplayPath, RelativeInsideTheFolderAsGivenOutside) {
    EXPECT_EQ(displayPath("/a/b", "/a/b/c/d.wav"), "c/d.wav");
    EXPECT_EQ(displayPath("/a/b/", "/a/b/./c/../d.wav"), "d.wav");
    EXPECT_EQ(displayPath("/a/b", "/a/b"), ".");
    // The match is by whole path components: /a/bc begins with the text /a/b but lies outside that
    // folder.
    EXPECT_EQ(displayPath("/a/b", "/a/bc/d.wav"), "/a/bc/d.wav");
    EXPECT_EQ(displayPath("/a/b", "/a/d.wav"), "/a/d.wav");
}

// --- the desktop around a window ---

class LoggingWindow final : public ProgramWindow {
  public:
    // Keeps a reference to the log, so the log must outlive the window.
    LoggingWindow(Scheduler& s, std::vector<std::string>& log) : ProgramWindow(s), log_(log) {}
    void Form_Load() override { log_.push_back("load"); }
    void Form_Activate() override { log_.push_back("activate"); }
    void Form_Deactivate() override { log_.push_back("deactivate"); }
    void Form_Resize() override {
        log_.push_back("resize " + std::to_string(width()) + 'x' + std::to_string(height()));
    }
    // Coordinates are cut to whole numbers to keep the log text simple to compare.
    void Form_MouseMove(int b, int s, double x, double y) override {
        log_.push_back("move " + std::to_string(b) + ' ' + std::to_string(s) + ' ' +
                       std::to_string(int(x)) + ' ' + std::to_string(int(y)));
    }
    void Form_MouseDown(int b, int, double, double) override {
        log_.push_back("down " + std::to_string(b));
    }
    void Form_MouseUp(int b, int, double, double) override {
        log_.push_back("up " + std::to_string(b));
    }

  private:
    std::vector<std::string>& log_;
};

// Puts a logging window on a simulated desktop, with pointer and window services acting through
// that desktop. The log shows what the window was told, the transcript what the program asked for.
// Members are declared in order of dependence: the log before the window that refers to it, the
// desktop before the two services built on it.
class DesktopTest : public test::WithQtApp, public Printed {
  protected:
    // The body runs after the members are built, so the window already exists when the desktop
    // gets its address.
    DesktopTest() { desktop.setWindow(&window); }
    std::vector<std::string> log;
    LoggingWindow window{scheduler, log};
    SimDesktop desktop{loop};
    SimPointer pointer{transcript, desktop};
    SimWindowServices services{transcript, desktop};
};

TEST_F(DesktopTest, StartLoadsShowsAndActivates) {
    // The window hears of all three steps during this call, with no dispatch needed.
    desktop.start();
    EXPECT_EQ(log, (std::vector<std::string>{"load", "resize 1024x768", "activate"}));
    EXPECT_TRUE(services.isActive());
}

TEST_F(DesktopTest, APlacementGivesAMouseMoveWithTheNextEventsOnlyWhenItMoves) {
    desktop.keyDown(keys::kShift, ShiftKey);  // Shift held: mouse events carry it
    desktop.buttonDown(2);
    // Clamped to the 1024x768 screen, so 2000, -5 becomes 1023, 0. The move is only queued here,
    // which is why the log still holds just the button press.
    pointer.setPosition(2000, -5);
    EXPECT_EQ(pointer.position().x, 1023);
    EXPECT_EQ(pointer.position().y, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2"}));
    loop.dispatchPending();
    // Same place as before: the request is printed again but no second move is queued. In the
    // logged "move 2 1 1023 0", 2 is the held button and 1 is Shift.
    pointer.setPosition(1023, 0);
    loop.dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"down 2", "move 2 1 1023 0"}));
    EXPECT_EQ(lines(), "0 pointer 1023 0\n0 pointer 1023 0\n");
}

// Calls on the desktop itself reach the window at once. Minimizing gives a resize and then a
// deactivate, restoring a resize and then an activate, and the size reported while minimized is
// still 1024x768.
TEST_F(DesktopTest, MinimizeRestoreAndFocus) {
    desktop.start();
    log.clear();
    desktop.focusOut();
    desktop.focusOut();  // already inactive: nothing happens
    EXPECT_FALSE(services.isActive());
    desktop.focusIn();
    desktop.minimize();
    EXPECT_FALSE(services.isActive());
    desktop.restore();
    desktop.minimize();
    desktop.focusIn();  // activating a minimized window restores it
    desktop.resize(640, 480);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "resize 1024x768",
                                             "deactivate", "resize 1024x768", "activate",
                                             "resize 1024x768", "deactivate", "resize 1024x768",
                                             "activate", "resize 640x480"}));
}

TEST_F(DesktopTest, ServicesPrintCaptionAndTheProgramsOwnMinimizeAndRestore) {
    desktop.start();
    log.clear();
    // Throws away anything printed so far, so the later check starts from an empty transcript.
    lines();
    services.attach(&window);
    services.setCaption("Score \\ 10");
    EXPECT_EQ(window.windowTitle(), "Score \\ 10");
    EXPECT_EQ(services.caption(), "Score \\ 10");
    services.minimize();
    EXPECT_TRUE(log.empty());  // the window hears of it with the next events
    loop.dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"resize 1024x768", "deactivate"}));
    // The transcript doubles the backslash, while the window title keeps the single one.
    EXPECT_EQ(lines(), "0 caption \"Score \\\\ 10\"\n0 minimize\n");
    log.clear();
    services.restore();
    loop.dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"resize 1024x768", "activate"}));
    EXPECT_TRUE(services.isActive());
    // Not minimized, only elsewhere: it takes the focus back all the same.
    desktop.focusOut();
    log.clear();
    // With the window not minimized there is no size to bring back, so only an activate follows,
    // but the request is printed like the first one.
    services.restore();
    loop.dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"activate"}));
    EXPECT_EQ(lines(), "0 restore\n0 restore\n");
}

}  // namespace
}  // namespace platform
