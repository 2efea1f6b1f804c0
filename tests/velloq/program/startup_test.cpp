// Start-up on simulated services: the log it leaves, the settings it takes
// from progress.ini, the second copy it refuses, the files it cannot write,
// and the settings the exit item saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/api/keys.h"
#include "tests/support/hang_guard.h"
#include "tests/support/unreadable_file.h"
#include "tests/support/unwritable_file.h"
#include "tests/velloq/program/velloq_run.h"
#include "velloq/program/speech_settings.h"

namespace velloq {
namespace {

using test::VelloqRun;

constexpr const char* kGreeting =
    "Welcome to Velloq, rough beta version 1.3b, by Brelin.  Main menu.";
constexpr const char* kFirstStartLog =
    "Starting program\r\n"
    "Brelin disabled DirectSound in this version.\r\n"
    "Version is 1.3b\r\n"
    "Sapi is set to 1\r\n"
    "Loading settings/progress\r\n"
    "Startup finished.\r\n";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(VelloqStartup, FirstStartLogsAndGreetsThroughTheCaption) {
    VelloqRun run("first_start");
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.read("debuglog.txt"), kFirstStartLog);
    EXPECT_EQ(run.read("myversion.txt"), "1.3b\r\n");
    EXPECT_EQ(run.program->speech().speechmode, 1);
    EXPECT_EQ(run.program->speech().rate(), 3);
    EXPECT_EQ(run.window.caption(), kGreeting);
    EXPECT_EQ(run.program->state().flow.menustate, 1);
    EXPECT_EQ(run.program->state().flow.mission, 0);
}

TEST(VelloqStartup, SettingsFileChoosesTheVoiceAndItsRate) {
    VelloqRun run("voice_settings");
    run.put("progress.ini", "0\r\n5\r\n");
    ASSERT_TRUE(run.start());
    // The log names the mode before the settings are read.
    EXPECT_EQ(run.read("debuglog.txt"), kFirstStartLog);
    EXPECT_EQ(run.program->speech().speechmode, 0);
    EXPECT_EQ(run.program->speech().rate(), 5);
    EXPECT_TRUE(contains(run.transcript(), std::string("voice speak \"") + kGreeting));
}

TEST(VelloqStartup, UnreadableSettingsFileKeepsTheDefaults) {
    VelloqRun run("bad_settings");
    run.put("progress.ini", "loud\r\nfast\r\n");
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.program->speech().speechmode, 1);
    EXPECT_EQ(run.program->speech().rate(), 3);
    EXPECT_TRUE(contains(run.read("debuglog.txt"),
                         "Loading settings/progress\r\n"
                         "progress.ini could not be read; the default speech settings stay.\r\n"
                         "Startup finished.\r\n"));
    EXPECT_EQ(run.window.caption(), std::string(kGreeting) +
                                        "  progress.ini could not be read; the default speech "
                                        "settings stay.");
}

// A screen reader that cannot be had (found at any time) is logged, and a
// player in a caption mode hears once in the voice how to reach it; a reader
// found again and lost again is told again.
TEST(VelloqStartup, ALostScreenReaderIsLoggedAndToldOnceInTheVoice) {
    const std::string told =
        "voice speak \"No screen reader answered. Press Tab twice for Sapi, "
        "Velloq's own voice.\" async purge";
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++n;
        return n;
    };
    VelloqRun run("lost_reader");
    run.screenReader.become(platform::ReaderState::Trying);
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(contains(run.transcript(), std::string("screenreader caption \"") + kGreeting));
    run.screenReader.become(platform::ReaderState::Unavailable, "not started: it hangs");
    EXPECT_EQ(count(run.transcript(), told), 1u);
    EXPECT_EQ(run.read("debuglog.txt"), std::string(kFirstStartLog) +
                                            "The screen reader did not answer: not started: it "
                                            "hangs\r\n");
    ASSERT_TRUE(run.key(platform::keys::kEscape));
    EXPECT_EQ(count(run.transcript(), told), 1u) << "once a loss";
    EXPECT_EQ(run.program->speech().speechmode, 1) << "the mode is the player's";

    run.screenReader.become(platform::ReaderState::Ready);
    run.screenReader.become(platform::ReaderState::Unavailable, "gone");
    EXPECT_EQ(count(run.transcript(), told), 2u);
}

// In the voice's mode nothing is missed: the loss is only logged, and told
// when the player turns to the screen reader.
TEST(VelloqStartup, AScreenReaderLostInVoiceModeIsToldWhenTheCaptionModeComesBack) {
    VelloqRun run("lost_reader_voice");
    run.put("progress.ini", "0\r\n5\r\n");
    ASSERT_TRUE(run.start());
    run.screenReader.become(platform::ReaderState::Unavailable, "refused");
    EXPECT_FALSE(contains(run.transcript(), "No screen reader"));
    ASSERT_TRUE(run.key(platform::keys::kTab));
    EXPECT_TRUE(contains(run.transcript(),
                         "voice speak \"No screen reader answered. Press Tab twice for Sapi, "
                         "Velloq's own voice.\" async purge"));
}

// Without a sound output the voice is unheard, but the game goes on: the
// reason is logged, a caption mode says it in the greeting, and the voice's
// mode, whose greeting nobody hears, shows it in a message box that a screen
// reader reads.
TEST(VelloqStartup, NoSoundOutputIsLoggedAndToldWhereThePlayerCanHearIt) {
    const std::string notice =
        "The sound output could not be opened: no audio device. Sapi, Velloq's own voice, "
        "cannot be heard.";
    struct Case {
        const char* settings;  // progress.ini, or none
        bool boxShown;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"0\r\n5\r\n", true}}) {
        VelloqRun run("no_sound_output");
        if (c.settings) run.put("progress.ini", c.settings);
        run.sound.outputError = "no audio device";
        ASSERT_TRUE(run.start()) << c.boxShown;
        EXPECT_TRUE(contains(run.read("debuglog.txt"), "Loading settings/progress\r\n" + notice +
                                                           "\r\nStartup finished.\r\n"))
            << run.read("debuglog.txt");
        EXPECT_EQ(contains(run.transcript(),
                           "msgbox \"" + notice + "  Press Tab for the screen reader.\""),
                  c.boxShown)
            << run.transcript();
        const std::string greeting = std::string(kGreeting) + "  " + notice;
        EXPECT_TRUE(contains(run.transcript(),
                             (c.boxShown ? "voice speak \"" : "caption \"") + greeting + "\""))
            << run.transcript();
    }
}

TEST(VelloqStartup, SecondCopyIsRefusedAndLeavesOnlyItsLogLine) {
    VelloqRun run("second_copy");
    run.put("debuglog.txt", "Starting program\r\n");
    run.process.anotherCopy = true;
    EXPECT_FALSE(run.start());
    EXPECT_EQ(run.read("debuglog.txt"), "Previous instance\r\n");
    EXPECT_TRUE(contains(run.transcript(), "msgbox \"This game is already running.\""));
    EXPECT_FALSE(contains(run.transcript(), "Welcome"));
}

TEST(VelloqStartup, LogAndVersionFileThatCannotBeWrittenDoNotStopIt) {
    VelloqRun run("unwritable");
    // A folder in the way of a file makes its writing fail.
    std::filesystem::create_directory(run.file("debuglog.txt"));
    std::filesystem::create_directory(run.file("myversion.txt"));
    ASSERT_TRUE(run.start());
    // The version file is the player's to hear about; the log is only a log.
    EXPECT_EQ(run.window.caption(), std::string(kGreeting) +
                                        "  myversion.txt could not be written: cannot replace " +
                                        run.file("myversion.txt") + ": Is a directory.");
}

TEST(VelloqStartup, PipesInPlaceOfLogAndVersionFileHoldNothingUp) {
    const test_support::HangGuard guard;
    VelloqRun run("pipes");
    for (const char* name : {"debuglog.txt", "myversion.txt"})
        ASSERT_EQ(::mkfifo(run.file(name).c_str(), 0600), 0);
    ASSERT_TRUE(run.start());
    // Both are saved whole, so a pipe is replaced like any earlier file.
    EXPECT_EQ(run.read("debuglog.txt"), kFirstStartLog);
    EXPECT_EQ(run.read("myversion.txt"), "1.3b\r\n");
}

TEST(VelloqStartup, NoVoiceEndsTheStartWithoutALogButSaysWhy) {
    VelloqRun run("no_voice");
    run.voices.setVoiceDataMissing(true);
    EXPECT_FALSE(run.start());
    EXPECT_FALSE(std::filesystem::exists(run.file("debuglog.txt")));
    EXPECT_TRUE(contains(run.transcript(), "msgbox \"Velloq cannot start without its voice: "))
        << run.transcript();
}

TEST(VelloqStartup, ASettingsFileThatCannotBeReadIsNeverSavedOver) {
    for (const auto& [way, reason] : test_support::unreadableWays()) {
        VelloqRun run("settings_kept");
        test_support::makeUnreadable(run.file("progress.ini"), way, "0\r\n5\r\n");
        const test_support::FileIdentity before =
            test_support::identityOf(run.file("progress.ini"));
        ASSERT_TRUE(run.start());
        EXPECT_EQ(run.program->speech().speechmode, 1) << reason;
        const std::string notice = std::string("progress.ini could not be read: ") + reason +
                                   ". The default speech settings stay, and it will not be saved.";
        EXPECT_TRUE(contains(run.read("debuglog.txt"), notice)) << run.read("debuglog.txt");
        EXPECT_EQ(run.window.caption(), std::string(kGreeting) + "  " + notice);
        ASSERT_TRUE(run.key(keys::kTab));
        ASSERT_TRUE(run.key(keys::kPageUp));  // "Exit the game" is current
        EXPECT_FALSE(run.key(keys::kEnter));
        EXPECT_EQ(test_support::identityOf(run.file("progress.ini")), before) << reason;
    }
}

// Settings that cannot be saved on the way out are said with their cause,
// and the program still ends.
TEST(VelloqStartup, ExitItemSaysWhenTheSettingsCannotBeSaved) {
    for (const auto& [way, cause] : test_support::unwritableWays()) {
        VelloqRun run("exit_unsaved");
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.key(keys::kPageUp));  // "Exit the game" is current
        {
            const test_support::UnwritableFile refused(run.file("progress.ini"), way);
            EXPECT_FALSE(run.key(keys::kEnter)) << cause;
        }
        const std::string caption = run.window.caption();
        EXPECT_TRUE(caption.starts_with("Your speech settings could not be saved: cannot "))
            << caption;
        EXPECT_TRUE(caption.ends_with(run.file("progress.ini") + ": " + cause + ".")) << caption;
        EXPECT_FALSE(std::filesystem::is_regular_file(run.file("progress.ini"))) << cause;
    }
}

TEST(VelloqStartup, StartAndExitLeaveSavedGamesNamedLikeTheirFilesAlone) {
    VelloqRun run("other_files");
    const char* const games[] = {"progress.ini.tmp", "myversion.txt.tmp", "debuglog.txt.tmp"};
    for (const char* name : games) run.put(name, name);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.key(keys::kPageUp));  // "Exit the game" is current
    EXPECT_FALSE(run.key(keys::kEnter));
    ASSERT_TRUE(std::filesystem::exists(run.file("progress.ini")));
    for (const char* name : games) EXPECT_EQ(run.read(name), name);
}

TEST(VelloqStartup, GreetsOnceHoweverOftenTheWindowIsActivated) {
    VelloqRun run("greets_once");
    ASSERT_TRUE(run.start());
    const std::string greeted = run.transcript();
    run.desktop.focusOut();
    run.desktop.focusIn();
    EXPECT_EQ(run.transcript(), greeted);
}

TEST(VelloqStartup, ExitItemSavesModeAndRateForTheNextStart) {
    VelloqRun run("exit_saves");
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.key(keys::kTab));     // mode 2
    ASSERT_TRUE(run.key(keys::kTab));     // mode 0
    ASSERT_TRUE(run.key(keys::kPageUp));  // rate 4, and "Exit the game" is current
    EXPECT_FALSE(run.key(keys::kEnter));
    const SettingsRead saved = readSpeechSettings(run.file("progress.ini"));
    EXPECT_EQ(saved.file, SettingsFile::Read);
    EXPECT_EQ(saved.settings.speechmode, 0);
    EXPECT_EQ(saved.settings.rate, 4);
}

}  // namespace
}  // namespace velloq
