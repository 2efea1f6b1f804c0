// What TheZorvel leaves to a running screen reader (the set-shelf box's
// question, the greeting and first name of the start, and the texts of the
// moment the window takes the focus back from the box or from the editor),
// what the title holds then, and how its screen-reader speech of
// mode 3 meets quick keys: each key's first text cuts the earlier speech
// short, its later texts follow.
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
