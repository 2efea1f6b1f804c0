// The window's load: a second copy ends silently, a sound device that cannot
// start ends with the message box, and a good start titles the window,
// queues the greeting and centres the training paths when it is shown. The
// developer's test panel is there, hidden, with working buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "ombrisa/program/ombrisa_window.h"
#include "ombrisa/program/test_panel.h"
#include "platform/core/textfile.h"
#include "platform/sim/sim_reader_presence.h"
#include "tests/common/fakes.h"
#include "tests/platform/qt_app.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

class Reader : public ScreenReader {
  public:
    void say(const std::string&, const std::string&, bool) override {}
    void silence() override {}
    bool ready() const override { return false; }
};
class Keys : public KeySynth {
  public:
    bool sendChord(const std::initializer_list<int>&) override { return false; }
};
// The calls that would go out to the network throw, so no test can depend on a connection.
class Net : public Internet {
  public:
    std::string openUrl(const std::string& url) override { throw NetError(url); }
    void ftpExecute(const FtpAccount&, const std::string& c) override { throw NetError(c); }
    bool stillExecuting() const override { return false; }
    int responseCode() const override { return 0; }
    std::string responseInfo() const override { return ""; }
};
// Keeps the text of each message box in order. The input box answers with an empty string and the
// file dialog with no file, so neither blocks a test.
class Boxes : public Dialogs {
  public:
    std::vector<std::string> shown;
    void messageBox(const std::string& text) override { shown.push_back(text); }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::optional<std::string> openFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};
class Caption : public WindowServices {
  public:
    std::string text;
    void setCaption(const std::string& t) override { text = t; }
    std::string caption() const override { return text; }
    bool isActive() const override { return true; }
    void minimize() override {}
};

// Base classes are built before members and destroyed after them, so WithQtApp's part is in place
// for the whole life of the window; Qt needs its application object before any widget.
class WindowTest : public ::testing::Test, public platform::test::WithQtApp {
  protected:
    WindowTest() {
        loop.scheduler = &scheduler;
        // Voices fail unless a test turns this off before load(), as the test panel's test does.
        voices.fail = true;
        // mkdtemp writes the real name over the XXXXXX in place, so it needs a string of its own
        // to change.
        std::string pattern = (fs::temp_directory_path() / "ombrisa-window-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        process.folder = pattern;
        // myversion.txt goes to the current folder.
        previous = fs::current_path();
        // The current folder belongs to the whole process, so the old one is kept and restored in
        // the destructor.
        fs::current_path(pattern);
        fs::copy_file(OMBRISA_ASSETS "/waypoints.txt", pattern + "/waypoints.txt");
    }
    ~WindowTest() override {
        // The window goes first, while the services and its folder still exist. The current folder
        // is then restored before the temporary one is deleted.
        window.reset();
        fs::current_path(previous);
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(process.folder, ignored);
    }
    // Kept out of the constructor so that a test can set up its services and files first. The load
    // event is delivered by hand, without showing the window.
    void load() {
        window = std::make_unique<ombrisa::OmbrisaWindow>(services);
        window->deliverLoad();
    }

    // Members are built in the order written: the scheduler needs the loop, and services needs
    // everything above it. The window stands last because it uses them all.
    testing_fakes::FakeEventLoop loop;
    Scheduler scheduler{loop};
    testing_fakes::FakeSoundDevice sound;
    testing_fakes::RecordingVoices voices;
    Reader reader;
    Keys keys;
    Net net;
    Boxes dialogs;
    testing_fakes::FakePointer pointer;
    testing_fakes::FolderProcess process;
    Caption caption;
    Random random{1};
    SimReaderPresence readerPresence;
    Platform services{scheduler, sound,   voices,  reader,  keys,   net,
                      dialogs,   pointer, process, caption, random, readerPresence};
    fs::path previous;
    std::unique_ptr<ombrisa::OmbrisaWindow> window;
};

TEST_F(WindowTest, ASecondCopyEndsSilentlyBeforeTouchingAnything) {
    process.running = true;
    load();
    EXPECT_TRUE(scheduler.ended());
    EXPECT_TRUE(sound.log.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(caption.text.empty());
    // A relative name, looked up in the temporary folder, which is the current one.
    EXPECT_FALSE(fileExists("myversion.txt"));
}

// The player reads why in the box; the reason also goes where Ombrisa reports
// every problem, its standard error.
TEST_F(WindowTest, ASoundDeviceThatCannotStartEndsWithTheMessageAndWhy) {
    sound.outputError = "no sound output";
    std::ostringstream reported;
    // Standard error is caught just for the load. The old buffer goes back before the checks, as
    // the stream must not be left pointing at a local object.
    std::streambuf* const standardError = std::cerr.rdbuf(reported.rdbuf());
    load();
    std::cerr.rdbuf(standardError);
    EXPECT_TRUE(scheduler.ended());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{
                                 "Unable to start DirectSound. Check to see that your sound card "
                                 "is properly installed.  The sound system said: no sound output"});
    EXPECT_NE(
        reported.str().find("ombrisa: The sound output could not be opened: no sound output\n"),
        std::string::npos)
        << reported.str();
    EXPECT_TRUE(sound.log.empty());
}

TEST_F(WindowTest, AGoodStartGreetsAndCentresThePathsWhenShown) {
    load();
    EXPECT_FALSE(scheduler.ended());
    EXPECT_EQ(caption.text, "Ombrisa and the Quendal (v1.0 beta) - by Brelin");
    EXPECT_TRUE(fileExists("myversion.txt"));
    ombrisa::Game& game = window->game();
    EXPECT_EQ(game.menu.menustate, 1);
    // The greeting is still waiting in the queue, as no tick has run to speak it.
    ASSERT_EQ(game.phrases.List1.size(), 1u);
    EXPECT_TRUE(game.phrases.List1.front().ends_with("/sounds2/welcome.wav"));
    // A window not yet shown may not get its resize event at once, so the event is delivered by
    // hand. The centre of 640 by 480 is 320, 240, and the path point checked below lands on that
    // x.
    window->resize(640, 480);
    window->deliverResize();
    EXPECT_EQ(game.training.beaconx, 320);
    EXPECT_EQ(game.training.beacony, 240);
    EXPECT_EQ(game.paths.mapx[6][1], 320);
}

// Trouble with the game's own files reaches the player in a message box, and
// the game goes on.
TEST_F(WindowTest, FileTroubleIsShownInAMessageBox) {
    // A folder in the file's place makes the settings unreadable without depending on file
    // permissions.
    fs::create_directory(process.folder + "/settings.ini");
    load();
    EXPECT_FALSE(scheduler.ended());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0],
              "settings.ini could not be read: it is a folder. Its defaults hold for this run, "
              "and it will not be saved.");
    // Made after the load, so that the first box is about the settings alone.
    fs::create_directory(process.folder + "/progress.ini");
    ombrisa::Game& game = window->game();
    // Fresh level fields make level 2 a first arrival, which is what triggers a save; a level
    // reached before would write nothing and show no box.
    game.levels = {};
    game.levels.level = 1;
    game.levels.difficulty = 1;
    game.levelpassed();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(dialogs.shown[1].starts_with("The level reached could not be saved: "));
}

// A player never sees the panel; a developer who shows it gets buttons that
// run their handlers.
TEST_F(WindowTest, TheTestPanelStaysHiddenAndItsButtonsRunTheirHandlers) {
    voices.fail = false;
    load();
    // A child of a hidden window does not count as visible, so the window must be shown for the
    // check on the frame to mean anything.
    window->show();
    const auto* frame = window->findChild<QGroupBox*>("Frame1");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title().toStdString(), "Set this frame to invisible to play with menu stuff");
    EXPECT_FALSE(frame->isVisible());
    const auto* list = frame->findChild<QListWidget*>("List3");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0);
    ombrisa::TestPanel& panel = window->testPanel();
    EXPECT_EQ(panel.Command1->text().toStdString(), "Using SAPI voice");
    EXPECT_EQ(panel.Command4->text().toStdString(), "Stringing recorded stuff together");

    // click() runs the handler before it returns, even on a button that is not visible, so the log
    // can be checked on the next line.
    panel.Command1->click();
    EXPECT_EQ(voices.log, (std::vector<std::string>{"new voice", "rate 0", "volume 75",
                                                    "speak \"Hello there, Dorrin\" flags 0"}));
    // The handler waits on the virtual clock, so the time between the phrases shows as 4000 ms on
    // loop.now and costs no real waiting.
    const long long before = loop.now;
    panel.Command4->click();
    EXPECT_EQ(loop.now - before, 4000);  // the phrases had their wait
    ASSERT_FALSE(sound.log.empty());
    EXPECT_TRUE(sound.log.back().ends_with("1 play once")) << sound.log.back();
    EXPECT_FALSE(frame->isVisible());
}

}  // namespace
