// The sim voice, screen reader and keystrokes print the scenario runner's
// events; the keysending guard restores what it found.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/api/keys.h"
#include "platform/core/key_sending_guard.h"
#include "platform/core/plain_text.h"
#include "platform/sim/sim_key_synth.h"
#include "platform/sim/sim_screen_reader.h"
#include "platform/sim/sim_voice.h"

namespace {

using namespace platform::keys;

// Stands in for the game window so a test can decide whether it has focus; only isActive() carries
// information, and the other overrides do nothing or return an empty caption.
struct FakeWindow : platform::WindowServices {
    bool active = true;
    void setCaption(const std::string&) override {}
    std::string caption() const override { return {}; }
    bool isActive() const override { return active; }
    void minimize() override {}
};

class SimSpeechTest : public ::testing::Test {
  protected:
    // Fixed, so each expected transcript line begins with 40.
    long long now = 40;
    std::ostringstream out;
    // The clock lambda reads the fixture's now through this, and the stream is taken from out, so
    // out has to be declared before transcript.
    platform::Transcript transcript{[this] { return now; }, out};
};

TEST_F(SimSpeechTest, VoicePrintsSpeechAndSettings) {
    platform::SimVoiceFactory voices(transcript);
    auto voice = voices.createVoice();
    voice->setRate(-2);
    voice->setVolume(75);
    voice->speak("Please type your name and press enter", platform::SpeakSync);
    // Quotes come out backslash-escaped, and \r and \n each become one space, hence the two spaces
    // before the closing quote; a raw line break would split the event over two lines.
    voice->speak("Say \"hi\"\r\n", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    // Empty text with purge still prints a line, so a bare interruption shows in the transcript.
    voice->speak("", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    // A refused rate throws, prints nothing and leaves the earlier -2 in place.
    EXPECT_THROW(voice->setRate(11), platform::VoiceError);
    EXPECT_EQ(voice->rate(), -2);
    EXPECT_FALSE(voice->isSpeaking());
    EXPECT_EQ(out.str(),
              "40 voice rate -2\n"
              "40 voice volume 75\n"
              "40 voice speak \"Please type your name and press enter\"\n"
              "40 voice speak \"Say \\\"hi\\\"  \" async purge\n"
              "40 voice speak \"\" async purge\n");
}

TEST_F(SimSpeechTest, MissingVoiceDataThrows) {
    platform::SimVoiceFactory voices(transcript);
    voices.setVoiceDataMissing(true);
    // The failure comes from creating the voice, before any text is spoken.
    EXPECT_THROW(voices.createVoice(), platform::VoiceError);
}

TEST_F(SimSpeechTest, ScreenReaderPrintsWhatItIsHandedWhenReady) {
    platform::SimScreenReader reader(transcript);
    EXPECT_TRUE(reader.ready());
    reader.say("jaws", "Shelf 1", false);
    reader.silence();
    reader.setReady(false);
    // While not ready, the text is dropped without a line, so the expected output ends at silence.
    reader.say("nvda", "unheard", true);
    EXPECT_FALSE(reader.ready());
    EXPECT_EQ(out.str(), "40 screenreader jaws \"Shelf 1\"\n40 screenreader silence\n");
}

TEST_F(SimSpeechTest, KeystrokesAreTypedOnlyIntoTheActiveWindow) {
    FakeWindow window;
    platform::SimKeySynth keys(transcript, window);
    EXPECT_TRUE(keys.sendChord({kCtrl, kShift, kT}));
    // Changed after the synth was built: focus has to be asked for at each chord, not remembered
    // from construction.
    window.active = false;
    EXPECT_FALSE(keys.sendChord({kCtrl, kShift, kT}));
    // One line for two calls: the refused chord prints nothing. The codes follow the order of the
    // chord, 17 for kCtrl, 16 for kShift, 84 for kT.
    EXPECT_EQ(out.str(), "40 keystroke 17 16 84\n");
}

TEST(KeySendingGuard, NestedGuardsRestoreWhatTheyFound) {
    int keysending = 0;
    {
        platform::KeySendingGuard outer(keysending);
        EXPECT_EQ(keysending, 1);
        {
            platform::KeySendingGuard inner(keysending);
            EXPECT_EQ(keysending, 1);
        }
        // Still 1: the inner guard puts back the value it found, where clearing to 0 would end the
        // outer guard's protection early.
        EXPECT_EQ(keysending, 1);
    }
    EXPECT_EQ(keysending, 0);
    try {
        platform::KeySendingGuard unwinding(keysending);
        // Unwinding destroys the guard before the handler runs, so the flag is back at 0 by then.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(keysending, 0);
}

TEST(PlainSpeechText, KeepsTextAndDropsControlCharacters) {
    // The explicit length 10 keeps the bytes after the embedded NUL. Bytes that are not valid
    // UTF-8 are read as Latin-1: in ED A0 80, ED becomes C3 AD, A0 becomes C2 A0, and 80 is
    // dropped as a C1 control.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Main menu.", "Main menu."},
        {"line\r\nbreak\ttab", "line  break tab"},
        {std::string("a\0b\x07\x1b[1mc\x7f", 10), "ab[1mc"},
        {"<speak>not markup</speak> [[h@l'oU]]", "<speak>not markup</speak> [[h@l'oU]]"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"caf\xe9", "caf\xc3\xa9"},            // Latin-1 text
        {"x\xc2\x85y", "xy"},                  // a C1 control in UTF-8
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0"},  // a surrogate is not UTF-8
        {"\x81", ""},                          // a C1 byte
    };
    for (const auto& c : cases) EXPECT_EQ(platform::plainSpeechText(c.in), c.out) << c.in;
}

}  // namespace
