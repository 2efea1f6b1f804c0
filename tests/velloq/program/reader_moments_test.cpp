// What Velloq leaves to a running screen reader: the question of an input
// box (said by the program only when none runs, and always by the voice),
// and the texts of the moment its window takes the focus back from the box
// or takes it first (left to the caption, which the reader reads then).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/api/keys.h"
#include "tests/velloq/program/velloq_run.h"

namespace velloq {
namespace {

namespace keys = platform::keys;
using test::VelloqRun;

constexpr const char* kLoadQuestion =
    "Type the file name you wish to load, and press Enter.  Leave blank to cancel.";
constexpr const char* kLoadBox =
    "inputbox \"Type the file name you wish to load.  Leave blank to cancel.\" \"Load game\"";
constexpr const char* kGreeting =
    "Welcome to Velloq, rough beta version 1.3b, by Brelin.  Main menu.";

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Velloq in a speech mode, with or without a screen reader running.
class Moments {
  public:
    Moments(const std::string& name, int speechmode, bool readerRuns) : run(name) {
        run.put("progress.ini", std::to_string(speechmode) + "\r\n3\r\n");
        run.readerPresence.setRunning(readerRuns);
    }
    // The transcript's events since the last call, without their times.
    std::vector<std::string> events() {
        const std::string all = run.transcript();
        std::istringstream in(all.substr(seen_));
        seen_ = all.size();
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) run.key(code);
    }

    VelloqRun run;

  private:
    std::size_t seen_ = 0;
};

struct LoadCase {
    int speechmode;
    bool readerRuns;
    std::vector<std::string> heard;  // from Enter on "Load game" on
};

TEST(VelloqReaderMoments, TheLoadBoxIsAskedAndLeftByTheRouteThatIsHeard) {
    const std::string canceled = quoted("Load canceled.");
    const LoadCase cases[] = {
        // Without a screen reader nothing reads the box: the program asks.
        {1,
         false,
         {"caption " + quoted(kLoadQuestion), "screenreader caption " + quoted(kLoadQuestion),
          kLoadBox, "caption " + canceled, "screenreader caption " + canceled}},
        // A running one reads the box, and the window's title as the box
        // gives the focus back.
        {1, true, {kLoadBox, "caption " + canceled, "screenreader silence"}},
        {2, true, {kLoadBox, "caption " + canceled, "screenreader silence", "keystroke 17 16 84"}},
        // The voice is no screen reader's: it asks and answers either way.
        {0,
         true,
         {"voice speak " + quoted(kLoadQuestion) + " async purge", kLoadBox,
          "voice speak " + canceled + " async purge"}},
    };
    for (const LoadCase& c : cases) {
        Moments m("load_box", c.speechmode, c.readerRuns);
        ASSERT_TRUE(m.run.start());
        m.keys({keys::kDown, keys::kDown, keys::kDown});  // Save is passed over: no mission
        m.events();
        m.run.key(keys::kEnter);  // no answer queued: the box is cancelled
        EXPECT_EQ(m.events(), c.heard) << "mode " << c.speechmode << ", reader " << c.readerRuns;
        // The moment is over: the next key's text goes both ways again.
        m.run.key(keys::kDown);
        const std::vector<std::string> next = m.events();
        if (c.speechmode == 1) {
            EXPECT_EQ(next.back(), "screenreader caption \"Exit the game\"") << c.readerRuns;
        }
    }
}

TEST(VelloqReaderMoments, TheGreetingIsLeftToTheTitleAsTheWindowFirstTakesTheFocus) {
    for (const bool readerRuns : {false, true}) {
        Moments m("greeting", 1, readerRuns);
        ASSERT_TRUE(m.run.start());
        const std::vector<std::string> heard = m.events();
        const std::vector<std::string> expected{
            "caption " + quoted(kGreeting),
            readerRuns ? "screenreader silence" : "screenreader caption " + quoted(kGreeting)};
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(heard.end() - 2, heard.end()), expected) << readerRuns;
    }
}

// The answer to a time jump comes from the game itself, still in the moment
// the box gives the focus back.
TEST(VelloqReaderMoments, TheTimeTravelBoxLeavesTheGamesAnswerToTheTitle) {
    const std::string question =
        quoted("Enter which tick point in time you would like to jump to, and press Enter.");
    const std::string box =
        "inputbox \"Enter which tick point in time you would like to jump to.\" \"Time travel\"";
    const std::string refusal = quoted("A version of you is already in that spot, at that time.");
    for (const bool readerRuns : {false, true}) {
        Moments m("time_travel", 1, readerRuns);
        std::ifstream map(std::string(VELLOQ_MAPS) + "/map1", std::ios::binary);
        std::ostringstream mapText;
        mapText << map.rdbuf();
        m.run.put("map1", mapText.str());
        ASSERT_TRUE(m.run.start());
        // Play the game, the first mission, its back story, begin.
        m.keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});
        m.events();
        m.run.dialogs.answer("0");  // where this self already stands
        m.run.key(keys::kSpace);
        const std::vector<std::string> expected =
            readerRuns ? std::vector<std::string>{box, "caption " + refusal, "screenreader silence"}
                       : std::vector<std::string>{
                             "caption " + question, "screenreader caption " + question, box,
                             "caption " + refusal, "screenreader caption " + refusal};
        EXPECT_EQ(m.events(), expected) << readerRuns;
    }
}

}  // namespace
}  // namespace velloq
