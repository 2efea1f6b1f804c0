// The launcher's keys on the engine and stand-ins: the moves of entries with
// their mended edges, the speech keys without their engines, and the launch's
// keysending across nested speech and failures. Navigation and launching as
// a whole are pinned by the scenario transcripts.
#include "thezorvel/engine/launcher_keys.h"

#include "zorvel_fixture.h"

using namespace thezorvel;
using namespace thezorvel::keys;
using namespace platform;

namespace {

class NoEditor final : public EditorOpening {
  public:
    void openWithContents() override { ++opened; }
    void openOnSelected() override { ++opened; }
    int opened = 0;
};

class Keys : public zorvel_test::ZorvelFixture {
  protected:
    // Entries 1 to 5: A (shelf 1), B (3), C (3), D (3), E (10). A is selected.
    Keys() {
        folder.write("shelf.ini", " 5 \r\n" + entryLines("A", 1, "", 1, 0) +
                                      entryLines("B", 3, "", 0, 1) + entryLines("C", 3, "", 1, 0) +
                                      entryLines("D", 3, "", 1, 1) + entryLines("E", 10, ""));
        launcher.speech.setupsapi();
        launcher.speech.loadjaws();
        launcher.loadshelf(0);
        events();
    }
    void press(int KeyCode, int Shift = NoShift) { keys.Form_KeyDown(KeyCode, Shift); }
    void select(int index) {
        launcher.store.selected = index;
        launcher.store.curshelf = launcher.store.entryshelf[index];
    }
    std::string said(const std::string& text) {
        return std::to_string(loop.now) + " voice speak \"" + text + "\" async purge";
    }

    NoEditor editor;
    EditTarget target;
    LauncherKeys keys{launcher, editor, target};
};

}  // namespace

TEST_F(Keys, ShiftLeftFromTheFirstOfAShelfExchangesAllEightValuesWithItsLast) {
    select(2);
    target.slot = 2;
    const Entry b = launcher.store.entry(2);
    const Entry d = launcher.store.entry(4);
    press(kLeft, ShiftKey);
    const EntryStore& store = launcher.store;
    EXPECT_EQ(store.selected, 4) << "the selection stays with the moved entry";
    EXPECT_EQ(target.slot, 4) << "and so does the editor's update";
    for (const auto& [index, entry] : {std::pair{4, b}, std::pair{2, d}}) {
        const Entry now = store.entry(index);
        EXPECT_EQ(listLine(store, index), entry.name + " (3) " + entry.path + " " + entry.args);
        EXPECT_EQ(std::tie(now.mp3, now.wav, now.readname, now.playonce),
                  std::tie(entry.mp3, entry.wav, entry.readname, entry.playonce));
    }
    EXPECT_EQ(folder.read("shelf.ini").substr(0, 8), " 5 \r\nA\r\n");
    EXPECT_NE(folder.read("shelf.ini").find("\r\nD\r\n/bin/D\r\n"), std::string::npos);
    // Shift+Right from the last entry wraps back to the first.
    press(kRight, ShiftKey);
    EXPECT_EQ(store.selected, 2);
    EXPECT_EQ(store.entryname[2], "B");
}

TEST_F(Keys, ShiftUpAndDownPutTheEntryOnTheShelfTheyAnnounce) {
    // The digit of a shelf holding only a free slot moves the current shelf
    // there while A stays selected on shelf 1.
    launcher.store.entrycount = 6;
    launcher.store.entryshelf[6] = 7;
    press(kDigit7);
    ASSERT_EQ(launcher.store.curshelf, 7);
    ASSERT_EQ(launcher.store.selected, 1);
    press(kUp, ShiftKey);
    EXPECT_EQ(launcher.store.entryshelf[1], 6);
    EXPECT_EQ(launcher.store.curshelf, 6);
    EXPECT_EQ(events("speak"), (std::vector<std::string>{said("Moved to shelf 6.")}));
    press(kDigit0, ShiftKey);
    press(kDown, ShiftKey);
    EXPECT_EQ(launcher.store.entryshelf[1], 10) << "no shelf 11";
    select(1);
    launcher.store.entryshelf[1] = launcher.store.curshelf = 1;
    events();
    press(kUp, ShiftKey);
    EXPECT_EQ(launcher.store.entryshelf[1], 1) << "no shelf 0";
    EXPECT_TRUE(events().empty());
}

TEST_F(Keys, MovesWithoutAnEntryDoNothing) {
    launcher.store.clear();
    for (const auto& [key, shift] :
         {std::pair{kDigit5, ShiftKey}, std::pair{kDown, ShiftKey}, std::pair{kLeft, ShiftKey},
          std::pair{kRight, NoShift}, std::pair{kEnter, NoShift}, std::pair{kA, ShiftKey}}) {
        press(key, shift);
    }
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(folder.exists("shelf.ini.tmp"));
    EXPECT_EQ(launcher.store.entryshelf[0], 0) << "the scratch slot is left alone";
}

// Tab to a reader whose loss was told looks for it again at once: one the
// player brought back takes the mode on that Tab; one still failing is told
// then, however often it failed before.
TEST_F(Keys, TabToJawsAfterALossLooksAgainAndIsToldWhenItStillFails) {
    launcher.loadjaws();
    screenReader.become(ReaderState::Unavailable, "gone");
    for (const bool back : {true, false}) {
        screenReader.setReady(false);  // failing still: no news
        launcher.speech.state().speechmode = kModeWindowEyes;
        events();
        press(kTab);
        EXPECT_EQ(events("screenreader"), (std::vector<std::string>{std::to_string(loop.now) +
                                                                    " screenreader look again"}));
        EXPECT_EQ(launcher.speech.state().speechmode, kModeJaws) << "given its chance";
        EXPECT_EQ(folder.read("progress2.ini"), " 3 \r\n 2 \r\n\r\n");
        launcher.sayit("Racer");
        EXPECT_EQ(
            events("screenreader"),
            (std::vector<std::string>{std::to_string(loop.now) + " screenreader jaws \"Racer\""}));
        if (back) {
            EXPECT_TRUE(events("speak").empty());
            continue;  // Trying: texts go to it; still lost as far as news goes
        }
        screenReader.become(ReaderState::Unavailable, "still gone", {"Racer"});
        EXPECT_EQ(launcher.speech.state().speechmode, kModeSapi);
        EXPECT_EQ(events("speak"), (std::vector<std::string>{
                                       said("Jaws does not seem to be responding, Sapi on."),
                                       std::to_string(loop.now) + " voice speak \"Racer\" async"}));
        EXPECT_EQ(folder.read("progress2.ini"), " 0 \r\n 2 \r\n\r\n");
    }
}

// A screen reader still being reached is given its chance; once it is known
// not to answer, Tab's rule for a silent reader applies then and there, also
// to a mode 3 read from progress2.ini at start.
TEST_F(Keys, JawsFoundSilentLaterFallsBackToTheVoiceWhenThatIsKnown) {
    launcher.loadjaws();
    for (const bool chosenByTab : {true, false}) {
        screenReader.become(ReaderState::Trying);
        launcher.speech.state().speechmode = chosenByTab ? kModeWindowEyes : kModeJaws;
        if (chosenByTab) press(kTab);
        EXPECT_EQ(launcher.speech.state().speechmode, kModeJaws);
        EXPECT_TRUE(events("speak").empty()) << "no verdict yet";
        launcher.sayit("Racer");
        EXPECT_EQ(
            events("screenreader"),
            (std::vector<std::string>{std::to_string(loop.now) + " screenreader jaws \"Racer\""}));

        screenReader.become(ReaderState::Unavailable, "not started: disabled in configuration");
        EXPECT_EQ(launcher.speech.state().speechmode, kModeSapi);
        EXPECT_EQ(launcher.speech.state().jawsready, 0);
        EXPECT_EQ(window.caption(), "The Zorvel");
        EXPECT_EQ(
            events("speak"),
            (std::vector<std::string>{said("Jaws does not seem to be responding, Sapi on.")}));
        EXPECT_EQ(folder.read("progress2.ini"), " 0 \r\n 2 \r\n\r\n");
        EXPECT_NE(folder.read("debuglog.txt").find("disabled in configuration"), std::string::npos);
    }
}

// A reader that fails again while its loss is still the last news tells
// nothing new: the next text of mode 3 finds it out and falls back. The
// notice is heard whole, the text after it.
TEST_F(Keys, JawsLostAgainWithoutNewsFallsBackAtTheNextText) {
    launcher.loadjaws();
    screenReader.become(ReaderState::Unavailable, "refused");
    events();
    screenReader.setReady(false);  // silently: the loss was told already
    launcher.speech.state().speechmode = kModeJaws;
    launcher.sayit("Racer");
    EXPECT_EQ(launcher.speech.state().speechmode, kModeSapi);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"0 caption \"The Zorvel\"",
                                        said("Jaws does not seem to be responding, Sapi on."),
                                        std::to_string(loop.now) + " voice speak \"Racer\" async"}))
        << "nothing goes to the silent reader";
    launcher.sayit("Cobra");
    EXPECT_EQ(events("speak"), std::vector<std::string>{said("Cobra")}) << "only that text waits";
    EXPECT_EQ(folder.read("progress2.ini"), " 0 \r\n 2 \r\n\r\n");
}

// The reader found lost between texts: the notice whole, then the texts
// that found the loss, in the voice; other modes show them in the title.
TEST_F(Keys, JawsLostBetweenTextsSaysTheNoticeThenTheTextsItNeverSpoke) {
    launcher.loadjaws();
    launcher.speech.state().speechmode = kModeJaws;
    launcher.sayit("Racer");
    launcher.sayit("Shelf 2");
    events();
    screenReader.become(ReaderState::Unavailable, "gone", {"Racer", "Shelf 2"});
    const std::string now = std::to_string(loop.now);
    EXPECT_EQ(events("speak"),
              (std::vector<std::string>{said("Jaws does not seem to be responding, Sapi on."),
                                        now + " voice speak \"Racer\" async",
                                        now + " voice speak \"Shelf 2\" async"}));

    screenReader.become(ReaderState::Ready);
    launcher.speech.state().speechmode = kModeNvda;
    events();
    screenReader.become(ReaderState::Unavailable, "gone", {"Racer"});
    EXPECT_TRUE(events("speak").empty());
}

// A text that finds the reader lost before the reader's news of it arrives
// falls back and is said right after the notice, whether the program or the
// preview's fade-in says it. The news may come after the text, or while the
// notice is being said (the voice dispatches events). The older texts the
// news brings are not said after the newer one: it replaces them, as a key's
// text cuts the speech before it short. One loss is one line in debuglog.txt.
TEST_F(Keys, ALossFoundByATextBeforeItsNewsIsLoggedOnceAndTheTextIsHeardLast) {
    struct Case {
        const char* name;
        bool newsDuringNotice;
        bool byPreview;  // the name the fade-in says, else a text of the program's
    };
    launcher.loadjaws();
    for (const Case& c :
         {Case{"news after the text", false, false}, Case{"news during the notice", true, false},
          Case{"the preview's name", false, true}}) {
        SCOPED_TRACE(c.name);
        screenReader.become(ReaderState::Ready);
        launcher.speech.state().speechmode = kModeJaws;
        launcher.sayit("Racer");
        screenReader.setReady(false);  // lost, and the news is on its way
        const auto news = [this] {
            screenReader.become(ReaderState::Trying);
            screenReader.become(ReaderState::Unavailable, "gone", {"Racer"});
        };
        if (c.newsDuringNotice) loop.events.emplace(loop.now, news);
        events();
        const std::size_t loggedBefore = folder.read("debuglog.txt").size();
        if (c.byPreview) {
            press(kDigit0);  // shelf 10: E
            ticks(40);
        } else {
            launcher.sayit("E");
        }
        if (!c.newsDuringNotice) news();
        std::vector<std::string> spoken = events("speak");
        for (std::string& line : spoken) line.erase(0, line.find(' ') + 1);  // the time
        EXPECT_EQ(spoken, (std::vector<std::string>{
                              "voice speak \"Jaws does not seem to be responding, Sapi on.\" "
                              "async purge",
                              "voice speak \"E\" async"}));
        const std::string log = folder.read("debuglog.txt").substr(loggedBefore);
        std::size_t lines = 0;
        for (std::size_t at = log.find("does not answer"); at != std::string::npos;
             at = log.find("does not answer", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
        select(1);
    }
}

TEST_F(Keys, AReaderLostOutsideMode3ChangesNoMode) {
    launcher.loadjaws();
    screenReader.become(ReaderState::Trying);
    screenReader.become(ReaderState::Ready);
    EXPECT_EQ(launcher.speech.state().jawsready, 1);
    launcher.speech.state().speechmode = kModeNvda;
    screenReader.become(ReaderState::Unavailable, "gone");
    EXPECT_EQ(launcher.speech.state().speechmode, kModeNvda);
    EXPECT_EQ(launcher.speech.state().jawsready, 0);
    EXPECT_TRUE(events("speak").empty());
    EXPECT_FALSE(folder.exists("progress2.ini"));
}

TEST_F(Keys, TheRateWithoutAVoiceIsKeptButNeitherSaidNorSaved) {
    launcher.speech.state().voice.reset();
    launcher.speech.state().sapiready = 0;
    launcher.speech.state().sapirate = 10;
    press(kPageUp);
    EXPECT_EQ(launcher.speech.state().sapirate, 10);
    press(kPageDown);
    EXPECT_EQ(launcher.speech.state().sapirate, 9);
    EXPECT_FALSE(folder.exists("progress2.ini"));
    // The caption stands in for the missing voice.
    EXPECT_EQ(window.caption(), "Error");
}

TEST_F(Keys, ALaunchIgnoresOtherKeysUntilItEndsEvenAcrossNestedSpeech) {
    launcher.speech.state().speechmode = kModeWindowEyes;
    // Right starts C's fade-in; its name is spoken (with the Window-Eyes
    // keystroke) during the launch's wait.
    select(2);
    press(kRight);
    int keysendingAfterName = -1;
    loop.events.emplace(loop.now + 400, [&] {
        keysendingAfterName = launcher.speech.state().keysending;
        press(kRight);
    });
    press(kEnter);
    EXPECT_EQ(keysendingAfterName, 1) << "the name's keystroke left the launch's flag set";
    EXPECT_EQ(launcher.store.selected, 3) << "Right was ignored during the launch";
    EXPECT_FALSE(window.minimized) << "the failed launch brought the window back";
    EXPECT_EQ(launcher.speech.state().keysending, 0);
    // C's name, then "Error" in the window brought back.
    EXPECT_EQ(events("keystroke").size(), 2u);
    EXPECT_EQ(window.caption(), "Error") << "/bin/C is no program";
    press(kLeft);
    EXPECT_EQ(launcher.store.selected, 2) << "keys work again";
}

TEST_F(Keys, AFailedLaunchBringsThePreviewBackWithoutCuttingTheErrorShort) {
    launcher.fader.setWindowShown();
    select(3);  // C, whose name is read: /bin/C is no program
    ticks(40);
    events();
    press(kEnter);
    EXPECT_EQ(window.restores, 1);
    const std::string error = said("Error");
    ticks(40);
    EXPECT_EQ(launcher.fader.state().appactive, 1) << "the preview came back";
    EXPECT_EQ(launcher.fader.state().fadeinlevel, kFullLevel);
    EXPECT_EQ(events("speak"), std::vector<std::string>{error})
        << "the name stays unsaid after the Error";
    // Any later return to the window is an ordinary one, name and all.
    window.active = false;
    launcher.wakePreviewTick();  // as the window's deactivation does
    ticks(1);
    window.active = true;
    launcher.wakePreviewTick();
    ticks(20);
    EXPECT_EQ(events("speak \"C\"").size(), 1u);
}

TEST_F(Keys, EscapeMinimisesEvenDuringALaunch) {
    bool minimised = false;
    loop.events.emplace(loop.now + 500, [&] {
        press(kEscape);
        minimised = window.minimized;
    });
    press(kEnter);
    EXPECT_TRUE(minimised);
    EXPECT_EQ(loop.now, 1500) << "the wait went on";
}

TEST_F(Keys, ShiftEscapeAfterTheMinimiseEndsTheProgramWithoutBringingItBack) {
    // Pressed as the window goes down: it arrives with the dispatch after that.
    window.onMinimize = [&] { loop.events.emplace(loop.now, [&] { press(kEscape, ShiftKey); }); };
    EXPECT_THROW(press(kEnter), platform::ProgramEnded);
    EXPECT_TRUE(window.minimized);
    EXPECT_EQ(window.restores, 0);
}

TEST_F(Keys, TheSpaceKeysOpenTheEditor) {
    press(kSpace, ShiftKey);
    press(kSpace, CtrlKey);
    press(kSpace);
    press(kSpace, ShiftKey | CtrlKey);
    EXPECT_EQ(editor.opened, 2);
}
