// What TheZorvel leaves to a running screen reader (the set-shelf box's
// question, the greeting and first name of the start, and the texts of the
// moment the window takes the focus back from the box or from the editor),
// what the title holds then, and how its screen-reader speech of
// mode 3 meets quick keys: each key's first text cuts the earlier speech
// short, its later texts follow.
#include <filesystem>

#include "platform/qt_app.h"
#include "thezorvel/shell/zorvel_window.h"
#include "thezorvel/zorvel_fixture.h"

using namespace thezorvel;
using namespace thezorvel::keys;
using namespace platform;

namespace {

constexpr const char* kShelfQuestion =
    "\"Which shelf would you like to place this entry on?  (1-10)\"";

class Moments : public platform::test::WithQtApp, public zorvel_test::ZorvelFixture {
  protected:
    Moments() {
        folder.write("shelf.ini", " 3 \r\n" + entryLines("Alpha", 1, "") +
                                      entryLines("Beta", 2, "") + entryLines("Gamma", 2, ""));
    }
    void start(int speechmode, bool readerRuns) {
        folder.write("progress2.ini", " " + std::to_string(speechmode) + " \r\n 2 \r\n\r\n");
        readerPresence.setRunning(readerRuns);
        zorvel = std::make_unique<ZorvelWindow>(platform);
        zorvel->deliverLoad();
        zorvel->deliverActivate();
        wait(500);  // the first preview's fade and name
        events();
    }
    void press(int KeyCode, int Shift = NoShift) {
        zorvel->deliverKeyDown(KeyCode, Shift);
        zorvel->deliverKeyUp(KeyCode, Shift);
    }
    // What was said and shown since the last call, without the times.
    std::vector<std::string> heard() {
        std::vector<std::string> lines;
        for (const std::string& line : events()) {
            const std::string event = line.substr(line.find(' ') + 1);
            for (const char* kind : {"caption ", "screenreader ", "voice speak ", "inputbox "})
                if (event.rfind(kind, 0) == 0) lines.push_back(event);
        }
        return lines;
    }

    std::unique_ptr<ZorvelWindow> zorvel;
};

struct ShelfCase {
    int speechmode;
    bool readerRuns;
    std::vector<std::string> heard;
};

TEST_F(Moments, TheSetShelfBoxIsAskedAndLeftByTheRouteThatIsHeard) {
    const std::string box = std::string("inputbox ") + kShelfQuestion + " \"Set shelf\"";
    const ShelfCase cases[] = {
        {kModeNvda,
         false,
         {"caption \"The Zorvel\"", std::string("caption ") + kShelfQuestion,
          std::string("screenreader nvda ") + kShelfQuestion, box, "caption \"Canceled.\"",
          "screenreader nvda \"Canceled.\""}},
        {kModeNvda,
         true,
         {"caption \"The Zorvel\"", box, "caption \"Canceled.\"", "screenreader silence"}},
        // Mode 3 speaks through the reader's speech alone, never the title.
        {kModeJaws,
         false,
         {std::string("screenreader jaws ") + kShelfQuestion, box,
          "screenreader jaws \"Canceled.\""}},
        {kModeJaws, true, {box, "screenreader jaws \"Canceled.\""}},
        {kModeSapi,
         true,
         {std::string("voice speak ") + kShelfQuestion + " async purge", box,
          "voice speak \"Canceled.\" async purge"}},
    };
    for (const ShelfCase& c : cases) {
        start(c.speechmode, c.readerRuns);
        press(kSpace, CtrlKey);
        heard();
        dialogs.answerCancel();
        zorvel->editor().Command5->click();
        EXPECT_EQ(heard(), c.heard) << "mode " << c.speechmode << ", reader " << c.readerRuns;
    }
}

// A box answered with a shelf says nothing, and the title the reader reads
// as it closes holds no earlier outcome; nor does it after a file dialog.
TEST_F(Moments, TheTitleAfterABoxNeverHoldsAnEarlierOutcome) {
    start(kModeNvda, true);
    press(kSpace, CtrlKey);
    dialogs.answerCancel();
    zorvel->editor().Command5->click();
    ASSERT_EQ(window.caption(), "Canceled.");
    dialogs.answer("2");
    zorvel->editor().Command5->click();
    EXPECT_EQ(window.caption(), "The Zorvel");
    dialogs.answerCancel();
    zorvel->editor().Command5->click();
    dialogs.answerCancel();
    zorvel->editor().Command1->click();
    EXPECT_EQ(window.caption(), "The Zorvel");
}

struct StartCase {
    int speechmode;
    bool readerRuns;
    std::vector<std::string> atLoad;
    std::vector<std::string> atActivation;
    std::vector<std::string> later;
};

// The window's first activation is read by a running screen reader: the
// greeting, and then the first entry's name, go into that one reading of
// the title. Without a reader, or in mode 3, both are said as they come.
TEST_F(Moments, TheStartGivesTheGreetingThenTheFirstNameOnce) {
    const std::string greeting = "\"The Zorvel (version 0.2b) by Brelin\"";
    const StartCase cases[] = {
        {kModeNvda,
         true,
         {"caption " + greeting, "screenreader silence"},
         {"caption \"The Zorvel (version 0.2b) by Brelin. Alpha\"", "screenreader silence"},
         {}},
        {kModeNvda,
         false,
         {"caption " + greeting, "screenreader nvda " + greeting},
         {},
         {"caption \"Alpha\"", "screenreader nvda \"Alpha\""}},
        {kModeJaws, true, {"screenreader jaws " + greeting}, {}, {"screenreader jaws \"Alpha\""}},
    };
    for (const StartCase& c : cases) {
        folder.write("progress2.ini", " " + std::to_string(c.speechmode) + " \r\n 2 \r\n\r\n");
        readerPresence.setRunning(c.readerRuns);
        events();
        zorvel = std::make_unique<ZorvelWindow>(platform);
        heard();
        zorvel->deliverLoad();
        EXPECT_EQ(heard(), c.atLoad) << "mode " << c.speechmode << ", reader " << c.readerRuns;
        zorvel->deliverActivate();
        EXPECT_EQ(heard(), c.atActivation)
            << "mode " << c.speechmode << ", reader " << c.readerRuns;
        wait(500);
        EXPECT_EQ(heard(), c.later) << "mode " << c.speechmode << ", reader " << c.readerRuns;
    }
}

struct GatherCase {
    const char* start;
    int speechmode;
    long long activatedAfterMs;  // after the load, whose fade says the name at 160 ms
    std::string title;           // read at the first activation
};

// Until the window's first activation, in the caption modes with a reader
// running, every text goes into the one title the reader reads then, in
// order, and none to speech; however late the activation comes.
TEST_F(Moments, TheStartGathersEveryTextForTheFirstReadingOfTheTitle) {
    const std::string greeting = "The Zorvel (version 0.2b) by Brelin. ";
    const std::string unreadable =
        "Your entries could not be read: it is a folder. Changes will not be saved.";
    const GatherCase cases[] = {
        {"plain", kModeNvda, 0, greeting + "Alpha"},
        {"plain", kModeNvda, 500, greeting + "Alpha"},
        {"plain", kModeWindowEyes, 2000, greeting + "Alpha"},
        {"unreadable", kModeNvda, 0, greeting + unreadable},
        {"unreadable", kModeWindowEyes, 500, greeting + unreadable},
        {"file", kModeNvda, 0, greeting + "Edit your new entry"},
        {"file", kModeNvda, 2000, greeting + "Edit your new entry"},
        {"unreadable file", kModeNvda, 500, greeting + unreadable + " Edit your new entry"},
        {"crowded", kModeNvda, 500,
         greeting + "Your Zorvel holds 999 entries at most, so the last 2 entries were left "
                    "out.  The whole file is kept as shelf.ini.damaged."},
    };
    for (const GatherCase& c : cases) {
        const std::string start = c.start;
        const zorvel_test::TempFolder runFolder;
        runFolder.write("sounds/menu/blank.mp3");
        runFolder.write("sounds/menu/shelf.wav");
        runFolder.write("progress2.ini", " " + std::to_string(c.speechmode) + " \r\n 2 \r\n\r\n");
        if (start.find("unreadable") != std::string::npos) {
            std::filesystem::create_directory(runFolder.file("shelf.ini"));
        } else if (start == "crowded") {
            std::string lines = " 1001 \r\n";
            for (int i = 1; i <= 1001; ++i) lines += entryLines("Alpha", 1, "");
            runFolder.write("shelf.ini", lines);
        } else {
            runFolder.write("shelf.ini", " 1 \r\n" + entryLines("Alpha", 1, ""));
        }
        std::vector<std::string> args;
        if (start.find("file") != std::string::npos) args = {"/games/Racer.exe"};
        SimProcess run{transcript, runFolder.path(), args};
        Platform p{scheduler, sound,   voices, screenReader, keys,   internet,
                   dialogs,   pointer, run,    window,       random, readerPresence};
        readerPresence.setRunning(true);
        const std::string label = start + ", mode " + std::to_string(c.speechmode) + ", after " +
                                  std::to_string(c.activatedAfterMs) + " ms";
        {
            ZorvelWindow z(p);
            heard();
            z.deliverLoad();
            wait(c.activatedAfterMs);
            z.deliverActivate();
            EXPECT_EQ(window.caption(), c.title) << label;
            wait(500);
            for (const std::string& line : heard()) {
                EXPECT_TRUE(line.rfind("caption ", 0) == 0 || line == "screenreader silence")
                    << label << ": said " << line;
            }
            EXPECT_EQ(window.caption(), c.title) << label << ": the title changed after";
        }
        events();
    }
}

// A reader gone before the window's first activation reads no title: what
// was gathered for it is said then, rather than never.
TEST_F(Moments, AReaderGoneBeforeTheFirstActivationLeavesTheGatheredTextsToSpeech) {
    folder.write("progress2.ini", " 1 \r\n 2 \r\n\r\n");
    readerPresence.setRunning(true);
    zorvel = std::make_unique<ZorvelWindow>(platform);
    zorvel->deliverLoad();
    wait(500);
    readerPresence.setRunning(false);
    heard();
    zorvel->deliverActivate();
    const std::vector<std::string> said = heard();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "screenreader nvda \"The Zorvel (version 0.2b) by Brelin. Alpha\"");
}

struct BoxCase {
    int speechmode;
    bool readerRuns;
    const char* canceledTitle;  // after Cancel; a shelf taken leaves it resting
};

// After the set-shelf box, in every mode, with a reader and without, the
// title holds the box's outcome or rests: never its question.
TEST_F(Moments, AfterTheSetShelfBoxTheTitleHoldsItsOutcomeOrRests) {
    const BoxCase cases[] = {
        {kModeSapi, false, "The Zorvel"},      {kModeSapi, true, "The Zorvel"},
        {kModeNvda, false, "Canceled."},       {kModeNvda, true, "Canceled."},
        {kModeWindowEyes, false, "Canceled."}, {kModeWindowEyes, true, "Canceled."},
        {kModeJaws, false, "The Zorvel"},      {kModeJaws, true, "The Zorvel"},
    };
    for (const BoxCase& c : cases) {
        start(c.speechmode, c.readerRuns);
        const std::string label =
            "mode " + std::to_string(c.speechmode) + ", reader " + std::to_string(c.readerRuns);
        press(kSpace, CtrlKey);
        dialogs.answer("2");
        zorvel->editor().Command5->click();
        EXPECT_EQ(window.caption(), "The Zorvel") << label << ", a shelf taken";
        dialogs.answerCancel();
        zorvel->editor().Command5->click();
        EXPECT_EQ(window.caption(), c.canceledTitle) << label << ", canceled";
        press(kEscape);
        wait(500);
    }
}

// Away in another application with the editor up, and back: closing the
// editor is the return, and gives the name once.
TEST_F(Moments, ClosingTheEditorAfterAVisitElsewhereGivesTheNameOnce) {
    start(kModeNvda, true);
    press(kSpace, CtrlKey);
    window.active = false;
    wait(500);
    window.active = true;
    zorvel->deliverActivate();
    heard();
    press(kEscape);
    wait(500);
    EXPECT_EQ(heard(), (std::vector<std::string>{"caption \"Alpha\"", "screenreader silence"}));
}

// Escape gives the window the focus, and a running reader reads its title:
// the name the preview's return says goes there at once, and only there.
TEST_F(Moments, ClosingTheEditorLeavesTheSelectedNameToTheTitle) {
    for (const bool readerRuns : {false, true}) {
        start(kModeNvda, readerRuns);
        press(kSpace, CtrlKey);
        heard();
        press(kEscape);
        const std::vector<std::string> atOnce = heard();
        wait(500);
        const std::vector<std::string> later = heard();
        if (readerRuns) {
            EXPECT_EQ(atOnce,
                      (std::vector<std::string>{"caption \"Alpha\"", "screenreader silence"}));
            EXPECT_TRUE(later.empty()) << later.front();
        } else {
            EXPECT_TRUE(atOnce.empty()) << atOnce.front();
            EXPECT_EQ(later, (std::vector<std::string>{"caption \"Alpha\"",
                                                       "screenreader nvda \"Alpha\""}));
        }
    }
}

TEST_F(Moments, EachKeysFirstTextInMode3CutsTheEarlierSpeechShort) {
    start(kModeJaws, false);
    const std::size_t before = screenReader.said().size();
    press(kDown);  // the shelf's number at once, the entry's name part-way into its fade
    wait(300);
    press(kRight);  // the name alone
    press(kLeft);   // at once, before the fade says Gamma
    wait(300);
    const std::vector<SimScreenReader::Said> said(screenReader.said().begin() + before,
                                                  screenReader.said().end());
    EXPECT_EQ(said,
              (std::vector<SimScreenReader::Said>{{"2", true}, {"Beta", false}, {"Beta", true}}));
}

}  // namespace
