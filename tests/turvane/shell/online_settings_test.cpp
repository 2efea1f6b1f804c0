/*
 * Checks how Turvane's online settings are loaded, saved and kept to their owner, and how a web
 * address and a version number are made from text that may be malformed. The SettingsFolder tests
 * run loadSettings and saveSettings on a real file in a folder of the test's own, then look at its
 * text, permissions or identity. Trouble comes back inside the load result, as a reason for not
 * reading or not writing, next to settings that may be empty. The last two tests need no folder:
 * they are tables of input and expected result, where an empty address or an empty optional means
 * the input was refused.
 */
#include "turvane/shell/online_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/unreadable_file.h"
#include "tests/support/unwritable_file.h"
#include "turvane/shell/update_handover.h"

namespace turvane {
namespace {

namespace fs = std::filesystem;

class SettingsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("turvane-settings-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run cut short before TearDown could leave a folder of this name, and an old settings
        // file in it would spoil the missing-file test.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string folder() const { return folder_.string(); }
    std::string file() const { return (folder_ / kSettingsFile).string(); }
    void write(const std::string& text, fs::perms perms) const {
        // The unnamed stream is destroyed at the end of this statement, so the text is written and
        // the file closed before its permissions change.
        std::ofstream(file(), std::ios::binary) << text;
        fs::permissions(file(), perms);
    }
    fs::perms perms() const { return fs::status(file()).permissions(); }
    std::string text() const {
        std::ostringstream out;
        out << std::ifstream(file(), std::ios::binary).rdbuf();
        return out.str();
    }

  private:
    fs::path folder_;
};

// Mode 0600. The tests compare for equality, so a single extra permission bit fails them.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

TEST_F(SettingsFolder, AMissingFileGivesEmptySettingsAndAnOwnerOnlyTemplate) {
    const OnlineSettings settings = loadSettings(folder()).settings;
    EXPECT_TRUE(settings.webhost.empty());
    EXPECT_TRUE(settings.ftppassword.empty());
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(perms(), kOwnerOnly);
    // The line breaks on both sides show that the name stands on a line of its own with no value
    // after it.
    EXPECT_NE(text().find("\nwebhost=\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

TEST_F(SettingsFolder, ReadsNamedValuesAndTakesTheFileFromOthers) {
    // Holds a comment, spaces around a name and its value, a CRLF, a blank line, an unknown name
    // and a line without an equals sign. Only the first equals sign splits a line, so the password
    // is read as se=cret. The file starts out readable by group and others, and loading it must
    // take that away.
    write(
        "# servers\n  webhost = https://scores.example.org \r\n\nftphost=ftp.example.org\n"
        "ftpuser=keeper\nftppassword=se=cret\nunknown=1\nno equals sign\n",
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::others_read);
    const OnlineSettings s = loadSettings(folder()).settings;
    EXPECT_EQ(s.webhost, "https://scores.example.org");
    EXPECT_EQ(s.ftphost, "ftp.example.org");
    EXPECT_EQ(s.ftpuser, "keeper");
    EXPECT_EQ(s.ftppassword, "se=cret");
    EXPECT_EQ(perms(), kOwnerOnly);
}

TEST_F(SettingsFolder, SavedSettingsReadBackAndStayTheOwners) {
    write("old", fs::perms::all);
    const OnlineSettings saved{"example.org", "ftp.example.org", "keeper", "pw"};
    ASSERT_TRUE(saveSettings(folder(), saved));
    // Checked before loadSettings, which narrows permissions itself and would hide a save that
    // left them wide.
    EXPECT_EQ(perms(), kOwnerOnly);
    const OnlineSettings read = loadSettings(folder()).settings;
    EXPECT_EQ(read.webhost, saved.webhost);
    EXPECT_EQ(read.ftphost, saved.ftphost);
    EXPECT_EQ(read.ftpuser, saved.ftpuser);
    EXPECT_EQ(read.ftppassword, saved.ftppassword);
    const platform::FtpAccount account = ftpAccount(read);
    EXPECT_EQ(account.port, 21);
    EXPECT_EQ(account.password, "pw");
}

TEST_F(SettingsFolder, AFileThatCannotBeReadIsLeftAsItIs) {
    for (const auto& [way, reason] : test_support::unreadableWays()) {
        // The file names real values, so settings taken from it in spite of the failure would show
        // up below.
        test_support::makeUnreadable(file(), way, "webhost=example.org\nftppassword=pw\n");
        const test_support::FileIdentity before = test_support::identityOf(file());
        const LoadedSettings loaded = loadSettings(folder());
        EXPECT_EQ(loaded.unreadable, reason);
        EXPECT_TRUE(loaded.settings.webhost.empty()) << reason;
        EXPECT_EQ(test_support::identityOf(file()), before) << "no template over it: " << reason;
    }
}

TEST_F(SettingsFolder, ATemplateThatCannotBeWrittenSaysWhy) {
    for (const auto& [way, cause] : test_support::unwritableWays()) {
        if (way == test_support::Unwritable::Folder) continue;  // no missing file then
        LoadedSettings loaded;
        {
            // Lives in a block of its own, so its destructor has run before the checks look at the
            // folder.
            const test_support::UnwritableFile refused(file(), way);
            loaded = loadSettings(folder());
        }
        EXPECT_TRUE(loaded.unwritten.ends_with(file() + ": " + cause)) << loaded.unwritten;
        EXPECT_FALSE(fs::exists(file())) << cause;
    }
}

TEST_F(SettingsFolder, AByteOrderMarkIsNoPartOfTheFirstName) {
    // Unless these three bytes are skipped, the first name would begin with them and not match
    // webhost.
    write("\xEF\xBB\xBFwebhost=example.org\n", kOwnerOnly);
    EXPECT_EQ(loadSettings(folder()).settings.webhost, "example.org");
}

TEST(WebAddress, PlainHttpForABareHostAndOnlyHttpOrHttps) {
    const std::string path = "/raviviroru/version.txt";
    const struct {
        const char* webhost;
        const char* address;
    } cases[] = {
        {"", ""},
        {"example.org", "http://example.org/raviviroru/version.txt"},
        {"example.org:8080/", "http://example.org:8080/raviviroru/version.txt"},
        {"https://example.org/", "https://example.org/raviviroru/version.txt"},
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000/raviviroru/version.txt"},
        {"ftp://example.org", ""},
        {"file:///etc", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(webAddress(c.webhost, path), c.address) << c.webhost;
}

TEST(VersionText, TheFirstLineAsItStandsIsTheVersionWhenItHoldsOnlyDigitsAndPoints) {
    const std::optional<std::string> none;
    // Joined to the digits with + because a hex escape takes every hex digit that follows: in one
    // literal, \xBF would swallow the 0 of 0.93.
    const std::string mark = "\xEF\xBB\xBF";  // UTF-8's byte-order mark
    // A carriage return is dropped even inside the line, so "0.9\r3" gives 0.93. Spaces and tabs
    // at either end are accepted and kept in the result, but one between the characters refuses
    // the text, as does a point without a digit.
    const struct {
        std::string reply;
        std::optional<std::string> version;
    } cases[] = {
        {"0.93", "0.93"},
        {"0.93\r\n0.94\r\n", "0.93"},
        {"0.9\r3\n", "0.93"},
        {"0.930", "0.930"},
        {"1.0.2", "1.0.2"},
        {"0.93 \r\n", "0.93 "},
        {" 0.93 \t\r\n", " 0.93 \t"},
        {mark + "0.93\r\n", "0.93"},
        {mark, none},
        {"", none},
        {"\n0.93", none},
        {".", none},
        {"0. 93", none},
        {"0.93beta", none},
        {"v0.94", none},
        {"<html><head><title>Sign in to the network</title>", none},
        {"\x89PNG\r\n\x1A\n", none},
        {std::string("0\0.93", 5), none},
    };
    // The last reply is built with its length, 5, since a plain C string would end at the zero
    // byte and leave just "0".
    for (const auto& c : cases) EXPECT_EQ(versionText(c.reply), c.version) << c.reply;
}

}  // namespace
}  // namespace turvane
