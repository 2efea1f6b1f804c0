/*
 * Covers the speech settings from their text form up to the launcher that uses them. A file has
 * three lines: the mode, the rate and a free third value. Reading yields settings that stay in
 * range together with found and damaged flags, so a bad file still leaves the program usable. The
 * later tests go through loadprogress and saveprogress, where the rate is handed to the voice and
 * a failed save is spoken.
 */
#include "thezorvel/engine/speech_settings.h"

#include <filesystem>

#include "tests/support/unwritable_file.h"
#include "zorvel_fixture.h"

using namespace thezorvel;

TEST(SpeechSettings, ReadsModeRateAndTheThirdValue) {
    const SettingsRead read = readSpeechSettingsText(" 1 \r\n 7 \r\nsomething\r\n");
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.settings.speechmode, 1);
    EXPECT_EQ(read.settings.sapirate, 7);
    EXPECT_EQ(read.settings.progress3, "something");
    // The fraction is dropped, not rounded: 3.7 gives mode 3, where rounding would give 4, outside
    // the valid modes. Bare line feeds are accepted too.
    EXPECT_EQ(readSpeechSettingsText("3.7\n2\n\n").settings.speechmode, 3);
}

TEST(SpeechSettings, AByteOrderMarkIsNoPartOfTheMode) {
    // The three bytes before the 3 are the UTF-8 byte order mark; left in place, they would keep
    // the first line from parsing as a number.
    const SettingsRead read = readSpeechSettingsText("\xEF\xBB\xBF 3 \r\n 7 \r\n\r\n");
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.settings.speechmode, kModeJaws);
}

TEST(SpeechSettings, DamageTakesTheDefaults) {
    // In order: no text, a mode out of range, a rate out of range, values that are not numbers,
    // and a file that lacks its third line.
    for (const char* text :
         {"", " 9 \r\n 2 \r\n\r\n", " 0 \r\n 40 \r\n\r\n", "x\r\ny\r\n\r\n", " 2 \r\n 5 \r\n"}) {
        const SettingsRead read = readSpeechSettingsText(text);
        EXPECT_TRUE(read.damaged) << text;
        EXPECT_GE(read.settings.sapirate, kMinRate) << text;
        EXPECT_LE(read.settings.sapirate, kMaxRate) << text;
        EXPECT_GE(read.settings.speechmode, kModeSapi) << text;
        EXPECT_LE(read.settings.speechmode, kModeJaws) << text;
    }
    // A missing third line marks the file damaged, but the valid mode 2 is kept and not reset to
    // the default.
    EXPECT_EQ(readSpeechSettingsText(" 2 \r\n 5 \r\n").settings.speechmode, 2)
        << "what parsed stays";
}

TEST(SpeechSettings, FileRoundTripAndDamagedCopy) {
    zorvel_test::TempFolder folder;
    EXPECT_FALSE(loadSpeechSettings(folder.file("progress2.ini")).found);
    saveSpeechSettings(folder.file("progress2.ini"), SpeechSettings{3, 10, ""});
    // An empty third value is written as a bare line end, so the file still has its three lines
    // and does not read back as damaged.
    EXPECT_EQ(folder.read("progress2.ini"), " 3 \r\n 10 \r\n\r\n");
    saveSpeechSettings(folder.file("progress2.ini"), SpeechSettings{0, 1, "5"});
    EXPECT_EQ(folder.read("progress2.ini"), " 0 \r\n 1 \r\n 5 \r\n");
    EXPECT_EQ(loadSpeechSettings(folder.file("progress2.ini")).settings.progress3, "5");

    folder.write("progress2.ini", "garbage");
    const SettingsRead read = loadSpeechSettings(folder.file("progress2.ini"));
    EXPECT_TRUE(read.found && read.damaged);
    // The unreadable text is kept beside the file, so a later save over progress2.ini does not
    // lose it.
    EXPECT_EQ(folder.read("progress2.ini.damaged"), "garbage");
}

namespace {
class Progress : public zorvel_test::ZorvelFixture {};
}  // namespace

TEST_F(Progress, TheRateReachesTheVoice) {
    // The voice has to exist before loadprogress, which passes the rate on to it.
    launcher.speech.setupsapi();
    folder.write("progress2.ini", " 2 \r\n 6 \r\n\r\n");
    events();
    launcher.loadprogress();
    EXPECT_EQ(launcher.speech.state().speechmode, 2);
    EXPECT_EQ(events(), std::vector<std::string>{"0 voice rate 6"});
    launcher.speech.state().sapirate = 9;
    launcher.saveprogress();
    EXPECT_EQ(folder.read("progress2.ini"), " 2 \r\n 9 \r\n\r\n");
}

// Settings that cannot be saved are said with their cause; they hold for the
// run all the same.
TEST_F(Progress, ASaveThatFailsIsSaid) {
    launcher.speech.setupsapi();
    for (const auto& [way, cause] : test_support::unwritableWays()) {
        launcher.speech.state().sapirate = 4;
        events();
        {
            // Lives just for this inner block, so it is destroyed before the checks below read the
            // folder.
            const test_support::UnwritableFile refused(folder.file("progress2.ini"), way);
            launcher.saveprogress();
        }
        // Keeps the spoken lines alone; exactly one is expected for each failed save.
        const std::vector<std::string> said = events("speak");
        ASSERT_EQ(said.size(), 1u) << cause;
        EXPECT_TRUE(
            said[0].starts_with("0 voice speak \"Your speech settings could not be saved: "))
            << said[0];
        EXPECT_NE(said[0].find(folder.file("progress2.ini") + ": " + cause + ".\""),
                  std::string::npos)
            << said[0];
        EXPECT_EQ(launcher.speech.state().sapirate, 4);
        // A full disk takes the error log's line as well.
        if (way != test_support::Unwritable::DiskFull) {
            EXPECT_NE(folder.read("debuglog.txt").find("error in saveprogress: "),
                      std::string::npos);
        }
        // remove_all also takes a folder with its contents, so the next round starts with nothing
        // at this path.
        std::filesystem::remove_all(folder.file("progress2.ini"));
    }
}
