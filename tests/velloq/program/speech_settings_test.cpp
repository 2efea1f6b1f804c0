// progress.ini as start-up reads it: a damaged file gives the defaults, a
// rate beyond the voice's range is kept within it.
#include "velloq/program/speech_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace velloq {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder, named by process id and test name so that tests
// running side by side do not share a progress.ini. SetUp makes the folder but no file, and
// TearDown removes it with its contents. The tests put text there with write() or
// writeSpeechSettings and check what readSpeechSettings returns.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velloq_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "progress.ini").string(); }
    // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
    // the statement, so the text is on disk before it is read.
    void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

    fs::path dir_;
};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
    const SettingsRead read = readSpeechSettings(path());
    EXPECT_EQ(read.file, SettingsFile::Missing);
    EXPECT_EQ(read.settings.speechmode, 1);
    EXPECT_EQ(read.settings.rate, 3);
}

struct Case {
    const char* text;
    SettingsFile file;
    int speechmode;
    int rate;
};

TEST_F(SettingsFileTest, ReadsModeAndRateOrFallsBackWhole) {
    // One bad line discards both values: "0" followed by "fast" gives mode 1 and rate 3, not mode
    // 0. A rate of 25 is cut to 10 and still counts as read, while 1e300 makes the file
    // unreadable.
    const Case cases[] = {
        {"0\r\n5\r\n", SettingsFile::Read, 0, 5},
        {" 2 \r\n-3 \r\n", SettingsFile::Read, 2, -3},
        {"1\n", SettingsFile::Unreadable, 1, 3},     // no rate
        {"0\r\n25\r\n", SettingsFile::Read, 0, 10},  // kept within the voice
        {"0\r\n-40\r\n", SettingsFile::Read, 0, -10},
        {"voice\r\n5\r\n", SettingsFile::Unreadable, 1, 3},
        {"0\r\nfast\r\n", SettingsFile::Unreadable, 1, 3},
        {"7\r\n5\r\n", SettingsFile::Unreadable, 1, 3},  // no such mode
        {"-1\r\n5\r\n", SettingsFile::Unreadable, 1, 3},
        {"", SettingsFile::Unreadable, 1, 3},
        {"2\r\n1e300\r\n", SettingsFile::Unreadable, 1, 3},
        {"\xEF\xBB\xBF"
         "0\r\n5\r\n",
         SettingsFile::Read, 0, 5},  // an editor's byte-order mark
    };
    for (const Case& c : cases) {
        write(c.text);
        const SettingsRead read = readSpeechSettings(path());
        EXPECT_EQ(read.file, c.file) << c.text;
        EXPECT_EQ(read.settings.speechmode, c.speechmode) << c.text;
        EXPECT_EQ(read.settings.rate, c.rate) << c.text;
    }
}

TEST_F(SettingsFileTest, WrittenSettingsReadBack) {
    // Both values differ from the defaults 1 and 3, so a fallback could not pass for a successful
    // read.
    writeSpeechSettings(path(), {2, -7});
    const SettingsRead read = readSpeechSettings(path());
    EXPECT_EQ(read.file, SettingsFile::Read);
    EXPECT_EQ(read.settings.speechmode, 2);
    EXPECT_EQ(read.settings.rate, -7);
}

}  // namespace
}  // namespace velloq
