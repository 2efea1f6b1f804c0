// TheZorvel's window on stand-ins: the start-up's refusals, the command-line
// start that opens the editor, the window size and the drawn text.
#include "thezorvel/shell/zorvel_window.h"

#include "platform/qt/program_window.h"
#include "platform/qt_app.h"
#include "platform/sim/sim_window_services.h"
#include "thezorvel/zorvel_fixture.h"

using namespace thezorvel;

namespace {

// Answers the window's questions about its process from plain fields. A test sets `running` and
// `args` before the window loads and reads `asked` back afterwards. Starting a program and
// changing folder both report failure, so no test touches the real system.
class FakeProcess final : public platform::Process {
  public:
    explicit FakeProcess(std::string folder) : folder_(std::move(folder)) {}
    bool previousInstance(const std::string& name) override {
        asked = name;
        return running;
    }
    std::string programFolder() const override { return folder_; }
    std::vector<std::string> arguments() const override { return args; }
    std::string commandLine() const override {
        std::string line;
        // Joins with single spaces and adds no quotes: {"/games/Space", "Race.exe"} gives
        // "/games/Space Race.exe", and no arguments give an empty line.
        for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
        return line;
    }
    bool launch(const std::string&, const std::vector<std::string>&, const std::string&) override {
        return false;
    }
    bool setCurrentFolder(const std::string&) override { return false; }

    bool running = false;
    std::string asked;
    std::vector<std::string> args;

  private:
    std::string folder_;
};

class Window : public platform::test::WithQtApp, public zorvel_test::ZorvelFixture {
  protected:
    // Only Alpha names a sound, and a.mp3 is written so that its preview has a file to open;
    // Beta's sound is left empty.
    Window() {
        for (const char* name : {"sounds/menu/shelf.wav", "a.mp3"}) folder.write(name);
        folder.write("shelf.ini",
                     " 2 \r\n" + entryLines("Alpha", 1, "a.mp3") + entryLines("Beta", 2, ""));
    }
    // Makes the window (which takes its design caption) and loads it.
    std::unique_ptr<ZorvelWindow> start(platform::Platform& with) {
        auto zorvel = std::make_unique<ZorvelWindow>(with);
        // Reading the events also uses them up, so the lists the tests check later begin with what
        // the load does. The time comes from the loop because a test that starts several windows
        // does not begin each one at 0.
        EXPECT_EQ(events(),
                  std::vector<std::string>{std::to_string(loop.now) + " caption \"The Zorvel\""});
        zorvel->deliverLoad();
        return zorvel;
    }
    platform::Platform withProcess(platform::Process& p) {
        return platform::Platform{scheduler, sound,   voices, screenReader, keys,   internet,
                                  dialogs,   pointer, p,      window,       random, readerPresence};
    }

    // `folder` belongs to the base fixture, so it is already built when this initializer uses its
    // path.
    FakeProcess fakeProcess{folder.path()};
};

}  // namespace

TEST_F(Window, ASecondCopyEndsBeforeSayingAnything) {
    fakeProcess.running = true;
    platform::Platform p = withProcess(fakeProcess);
    auto zorvel = start(p);
    EXPECT_EQ(fakeProcess.asked, "thezorvel");
    EXPECT_TRUE(scheduler.ended());
    // `start` has already taken the design caption, so an empty list means that the load neither
    // spoke nor set the voice rate before ending.
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(sound.log.empty());
}

// The box gives the reason after its own text, and the error log keeps it.
TEST_F(Window, NoSoundDeviceShowsItsMessageWithWhyLogsItAndEnds) {
    testing_fakes::FakeSoundDevice noOutput;
    noOutput.outputError = "no audio device";
    platform::Platform p{scheduler, noOutput, voices,      screenReader, keys,   internet,
                         dialogs,   pointer,  fakeProcess, window,       random, readerPresence};
    auto zorvel = start(p);
    EXPECT_TRUE(scheduler.ended());
    // The voice rate is set before the sound output is tried, so it comes first; no greeting
    // follows the box.
    EXPECT_EQ(events(),
              (std::vector<std::string>{
                  "0 voice rate 2",
                  "0 msgbox \"Unable to start DirectSound. Check to see that your sound card is "
                  "properly installed.  Try running vantrel.exe from your Fennick folder.  For "
                  "some people, this can correct this issue.  The sound system said: no audio "
                  "device\""}));
    EXPECT_EQ(folder.read("debuglog.txt"),
              "The sound output could not be opened: no audio device\r\n");
    EXPECT_TRUE(noOutput.log.empty()) << "no slot is filled";
}

TEST_F(Window, APlainStartGreetsWaitsAndFadesTheFirstPreviewIn) {
    platform::Platform p = withProcess(fakeProcess);
    auto zorvel = start(p);
    EXPECT_FALSE(scheduler.ended());
    EXPECT_EQ(sound.log.front(), "0 load " + folder.file("sounds/menu/shelf.wav"));
    EXPECT_EQ(
        std::count_if(sound.log.begin(), sound.log.end(),
                      [](const std::string& l) { return l.find(" load ") != std::string::npos; }),
        kSlotCount);
    // The test itself never waits, so the 1000 ms before the preview pass inside the load. The
    // volume is lowered before the file runs, so the preview does not begin at full loudness.
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "0 voice rate 2",
                            "0 voice speak \"The Zorvel (version 0.2b) by Brelin\" async purge",
                            "1000 mp3 1 open a.mp3", "1000 mp3 1 volume -5000",
                            "1000 mp3 1 position 0", "1000 mp3 1 run"}));
    EXPECT_EQ(zorvel->version, "0.2b");
    EXPECT_EQ(zorvel->launcher().store.selected, 1);
    EXPECT_EQ(zorvel->launcher().store.curshelf, 1);
    EXPECT_FALSE(zorvel->editor().shown());
    EXPECT_TRUE(zorvel->launcher().Timer1.enabled());
    // The table is indexed in hundredths of a radian: entry 157 holds the sine of 1.57, close to
    // the peak of 1.
    EXPECT_DOUBLE_EQ(zorvel->launcher().tables.sintable[157], std::sin(1.57));
}

TEST_F(Window, ACommandLinePathOpensTheEditorOnANewEntry) {
    struct Case {
        std::vector<std::string> args;
        std::string path, name;
    };
    // Arguments split at a space are joined again, and surrounding quotes are dropped from the
    // path. The name is what follows the last slash of either kind, without the extension:
    // "D:/emu/snes9x.exe" gives "snes9x". With no slash or extension, as in "abc", the path is the
    // name.
    for (const Case& c : {
             Case{{"/games/Space", "Race.exe"}, "/games/Space Race.exe", "Space Race"},
             Case{{"\"C:\\Games\\Space Race.exe\""}, "C:\\Games\\Space Race.exe", "Space Race"},
             Case{{"D:/emu/snes9x.exe"}, "D:/emu/snes9x.exe", "snes9x"},
             Case{{"/usr/local/bin/run"}, "/usr/local/bin/run", "run"},
             Case{{"abc"}, "abc", "abc"},
         }) {
        fakeProcess.args = c.args;
        platform::Platform p = withProcess(fakeProcess);
        auto zorvel = start(p);
        EntryEditor& editor = zorvel->editor();
        EXPECT_TRUE(editor.shown());
        EXPECT_EQ(EntryEditor::text(editor.Text2), c.path);
        EXPECT_EQ(EntryEditor::text(editor.Text1), c.name);
        EXPECT_EQ(editor.caption(editor.Command4), kAddCaption);
        // The list holds just the two stored entries, not the one being made; items count from 0,
        // so item 1 is Beta.
        ASSERT_EQ(editor.List1->count(), 2);
        EXPECT_EQ(editor.List1->item(1)->text().toStdString(), "Beta (2) /bin/Beta ");
        const std::vector<std::string> e = events();
        EXPECT_EQ(e.back(),
                  std::to_string(loop.now) + " voice speak \"Edit your new entry\" async purge");
        // Matches the line's end because the time in front differs from case to case.
        EXPECT_EQ(std::count_if(e.begin(), e.end(),
                                [](const std::string& l) {
                                    return l.ends_with(" mp3 1 open sounds/menu/blank.mp3");
                                }),
                  1);
        // The earlier events were taken above, so only volume changes made during these ticks
        // could appear.
        ticks(40);
        EXPECT_TRUE(events("volume").empty()) << "the silent file is not faded";
    }
}

TEST_F(Window, ActivatingRestoresTheDesignSizeAndSayitDraws) {
    platform::Platform p = withProcess(fakeProcess);
    auto zorvel = start(p);
    // A size unlike the design's, so that the check fails if activation leaves it alone.
    zorvel->resize(300, 200);
    zorvel->deliverActivate();
    // Whole-number division drops the fraction: 11270 / 15 is 751 and 5250 / 15 is 350.
    EXPECT_EQ(zorvel->frameGeometry().width(), 11270 / 15);
    EXPECT_EQ(zorvel->frameGeometry().height(), 5250 / 15);
    // Sixty letters without a space must be broken inside the word: 40 on the first line and 20 on
    // the second.
    zorvel->launcher().sayit(std::string(60, 'x'));
    ASSERT_EQ(zorvel->drawnLines().size(), 2u) << "751 pixels hold 40 letters a line";
    EXPECT_EQ(zorvel->drawnLines()[1].y, 55);
}
