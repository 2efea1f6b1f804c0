/*
 * Checks what SpeechOutput does with a text in its different speech modes. sayit draws the text on
 * the canvas and, depending on speechmode and on which reader or voice is ready, speaks it, puts
 * it in the window caption, passes it to a screen reader or logs an error. The simulated parts
 * write to one transcript, so a test can check their order across voice, caption, reader and
 * keystrokes. setupsapi or loadjaws must run before sayit in the modes that depend on them, since
 * they set the ready flags it goes by.
 */
#include "thezorvel/engine/speech_output.h"

#include "zorvel_fixture.h"

using namespace thezorvel;

namespace {

class Speech : public zorvel_test::ZorvelFixture {
  protected:
    SpeechOutput& speech = launcher.speech;
    // Writes the state directly, so no settings file is needed to choose a mode.
    void mode(int m) { speech.state().speechmode = m; }
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        std::istringstream in(folder.read("debuglog.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

}  // namespace

TEST_F(Speech, VoiceSpeaksAsynchronouslyCancellingEarlierSpeech) {
    speech.setupsapi();
    EXPECT_EQ(speech.state().sapiready, 1);
    speech.sayit("Racer");
    EXPECT_EQ(events(), std::vector<std::string>{"0 voice speak \"Racer\" async purge"});
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_EQ(canvas.lines[0], (DrawnLine{5, 15, "Racer"}));
}

TEST_F(Speech, WithoutAVoiceTheTextBecomesTheCaption) {
    // Must come before setupsapi, which looks for the voice and leaves sapiready at 0 when it
    // cannot be used; sayit then falls back to the caption.
    voices.setVoiceDataMissing(true);
    speech.setupsapi();
    EXPECT_EQ(speech.state().sapiready, 0);
    speech.sayit("editor");
    speech.sayit("editor");  // no change, so nothing new to read
    EXPECT_EQ(events(), (std::vector<std::string>{"0 caption \"editor\"", "0 caption \"editor\""}));
    EXPECT_EQ(canvas.lines.at(0).text, "editor");
}

TEST_F(Speech, CaptionModesMakeTheSameTextChangeTheCaption) {
    for (const auto& [m, engine] :
         {std::pair{kModeNvda, "nvda"}, std::pair{kModeWindowEyes, "windoweyes"}}) {
        mode(m);
        window.setCaption("The Zorvel");
        // Discards the caption event just made, so the expected list starts with sayit's own
        // output.
        events();
        speech.sayit("Racer");
        speech.sayit("Racer");
        // The first text differs from "The Zorvel", so one caption change is enough. The second
        // equals the current caption, so a version with a leading space goes in first; without it
        // nothing would change and a reader would have nothing new to announce.
        std::vector<std::string> expected{"0 caption \"Racer\"",
                                          std::string("0 screenreader ") + engine + " \"Racer\"",
                                          "0 caption \" Racer\"", "0 caption \"Racer\"",
                                          std::string("0 screenreader ") + engine + " \"Racer\""};
        if (m == kModeWindowEyes) {
            // Index 2 is just after the first caption and reader pair, so the keystroke follows
            // the text it belongs to; the second one ends the list.
            expected.insert(expected.begin() + 2, "0 keystroke 17 16 84");
            expected.push_back("0 keystroke 17 16 84");
        }
        EXPECT_EQ(events(), expected) << engine;
    }
}

TEST_F(Speech, NoReaderListeningLeavesTheCaptionAlone) {
    screenReader.setReady(false);
    mode(kModeNvda);
    speech.sayit("Racer");
    EXPECT_EQ(events(), std::vector<std::string>{"0 caption \"Racer\""});
}

TEST_F(Speech, OwnKeystrokeIsIgnoredUntilItHasArrived) {
    mode(kModeWindowEyes);
    speech.state().keysending = 0;
    std::vector<int> seen;
    // A key event already waiting is handled inside sayit, while the program types.
    loop.events.emplace(0, [&] { seen.push_back(speech.state().keysending); });
    speech.sayit("Racer");
    // Queued after sayit has returned, this event reads 0, while the one handled inside sayit read
    // 1. The flag therefore covers the program's own typing and is down again for keys that come
    // later.
    loop.events.emplace(0, [&] { seen.push_back(speech.state().keysending); });
    scheduler.doEvents();
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(speech.state().keysending, 0);

    speech.state().keysending = 1;  // a launch in progress keeps its flag
    speech.sayit("Racer");
    // The flag was 1 before the call, so sayit must leave it at 1; dropping it to 0 here would end
    // the launch's protection early.
    EXPECT_EQ(speech.state().keysending, 1);
}

TEST_F(Speech, JawsGoesToTheScreenReaderOrLogsEveryText) {
    mode(kModeJaws);
    speech.loadjaws();
    speech.sayit("Racer");
    EXPECT_EQ(events(), std::vector<std::string>{"0 screenreader jaws \"Racer\""});

    screenReader.setReady(false);
    // Run again after the reader has gone, because jawsready holds the answer of the latest
    // loadjaws.
    speech.loadjaws();
    EXPECT_EQ(speech.state().jawsready, 0);
    speech.sayit("one");
    speech.sayit("two");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(canvas.lines.at(0).text, "two") << "the text is still drawn";
    const std::vector<std::string> log = logLines();
    // Two texts give two log lines, so a failure is logged per text and not just the first time.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("error in sayit: ", 0), 0u);
}

TEST_F(Speech, ModesOutsideTheFourOnlyDraw) {
    mode(7);
    speech.sayit("quiet");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(canvas.lines.at(0).text, "quiet");
}

TEST(SayitLines, WrapByTheWindowWidth) {
    // 750 units give 750 / 28 * 1.5 = 40.18 characters a line.
    const std::string hundred(100, 'x');
    std::string text;
    // Neighbouring letters differ, so a line that starts or ends one character off does not
    // compare equal.
    for (int i = 0; i < 100; ++i) text += static_cast<char>('A' + i % 26);
    // A width giving exactly 37.5 characters: starts at 1, 38 and 76, 38 long each.
    const std::vector<DrawnLine> lines = sayitLines(text, 700);
    ASSERT_EQ(lines.size(), 3u);
    // 700 / 28 * 1.5 is 37.5, and both the length and the second start, 1 + 37.5 = 38.5, round to
    // the even 38. Line one covers characters 1 to 38 and line two 38 to 75, so character 38 is
    // drawn twice. The third starts at 1 + 75 = 76 and has 25 left. Lines are 40 units apart, from
    // 15.
    EXPECT_EQ(lines[0], (DrawnLine{5, 15, text.substr(0, 38)}));
    EXPECT_EQ(lines[1], (DrawnLine{5, 55, text.substr(37, 38)}));
    EXPECT_EQ(lines[2], (DrawnLine{5, 95, text.substr(75, 25)}));
    EXPECT_EQ(sayitLines("short", 700).size(), 1u);
    EXPECT_TRUE(sayitLines("", 700).empty());
    // A width of 0 gives 0 characters a line, so the start would not move on through the text; the
    // result is empty instead.
    EXPECT_TRUE(sayitLines(hundred, 0).empty()) << "no width, no endless lines";
}
