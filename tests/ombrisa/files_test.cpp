// Ombrisa's data files: settings.ini, progress.ini, waypoints.txt and
// myversion.txt, read free-format, written whole with CR LF, and start-up
// with the files missing, short, empty or holding quoted names and commas.
#include "ombrisa/engine/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/textfile.h"
#include "tests/ombrisa/game_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unreadable_file.h"
#include "tests/support/unwritable_file.h"

namespace ombrisa_test {
namespace {

using ombrisa::BestLevels;

// Works on files in the fixture's temporary folder, so each test starts without any of them and
// creates just those it needs.
class FilesTest : public GameTest {
  protected:
    // Binary mode puts CR LF, lone LF and byte-order marks on disk exactly as given. The stream is
    // a temporary, closed at the end of the statement, so the file is complete before anything
    // reads it.
    void write(const std::string& name, const std::string& content) {
        std::ofstream(file(name), std::ios::binary) << content;
    }
    std::string read(const std::string& name) { return platform::readWholeFile(file(name)); }

    // Ten one-point paths, then whatever `tail` adds.
    static std::string tenPaths(const std::string& tail = "") {
        // Path i has its single point at (i, -5), so a test can tell from X which path it is
        // looking at: path 7 gives 7.
        std::string text;
        for (int i = 1; i <= 10; ++i)
            text += "path" + std::to_string(i) + "\r\n1\r\n" + std::to_string(i) + "\r\n-5\r\n";
        return text + tail;
    }

    // Returns the refusal's text, or an empty string if the content was accepted. An accepted file
    // therefore fails the caller's search for the file name.
    std::string waypointsError(const std::string& content) {
        write("waypoints.txt", content);
        try {
            ombrisa::readWaypoints(file("waypoints.txt"));
        } catch (const ombrisa::WaypointsError& error) {
            return error.what();
        }
        return "";
    }
};

// Each of the three values stands alone: one that is missing or no number becomes 1, and a number
// is cut to a whole one and held to 1 to 11. So 4.5 gives 4, 12 gives 11 and -3 gives 1, while
// 1e400 counts as no number and gives 1 rather than 11.
TEST_F(FilesTest, ProgressReadsWhatIsThereAndHoldsItToTheLevels) {
    struct Case {
        const char* content;  // nullptr: no file
        int easy, medium, hard;
    };
    const Case cases[] = {
        {nullptr, 1, 1, 1},
        {"", 1, 1, 1},
        {"\r\n\r\n", 1, 1, 1},
        {"3\r\n", 3, 1, 1},
        {" 3 \r\n 5 \r\n", 3, 5, 1},
        {"2,7,11", 2, 7, 11},
        {" 4 \n 6 \n 8 \n", 4, 6, 8},  // LF only
        {"0\r\n12\r\n-3\r\n", 1, 11, 1},
        {"abc\r\n\"9\"\r\n4.5\r\n", 1, 9, 4},
        {"1e400\r\ninf\r\n-1e999\r\n", 1, 1, 1},  // beyond a double: not numbers
        {"\xEF\xBB\xBF"
         "4\r\n2\r\n3\r\n",
         4, 2, 3},  // an editor's byte-order mark
    };
    for (const Case& c : cases) {
        // Removed before every case so that the nullptr case really finds no file, rather than the
        // content of the case before.
        std::filesystem::remove(file("progress.ini"));
        if (c.content) write("progress.ini", c.content);
        const BestLevels best = ombrisa::readProgress(file("progress.ini"));
        EXPECT_EQ(best.besteasy, c.easy) << (c.content ? c.content : "missing");
        EXPECT_EQ(best.bestmedium, c.medium) << (c.content ? c.content : "missing");
        EXPECT_EQ(best.besthard, c.hard) << (c.content ? c.content : "missing");
    }
}

// Each number is written with a space on both sides and on a line of its own; the reader has to
// accept that padding.
TEST_F(FilesTest, ProgressRoundTrip) {
    ombrisa::writeProgress(file("progress.ini"), {3, 11, 1});
    EXPECT_EQ(read("progress.ini"), " 3 \r\n 11 \r\n 1 \r\n");
    const BestLevels best = ombrisa::readProgress(file("progress.ini"));
    EXPECT_EQ(best.besteasy, 3);
    EXPECT_EQ(best.bestmedium, 11);
    EXPECT_EQ(best.besthard, 1);
}

// Unlike the best levels, a threshold out of range is not moved to the nearest limit: 190 is
// taken, but 191 gives 10. Only the first value in the file matters, so "70,0,0" gives 70.
TEST_F(FilesTest, ThresholdFallsBackToTenOutsideItsRange) {
    const std::pair<const char*, int> cases[] = {
        {nullptr, 10},
        {"", 10},
        {"90\r\n0\r\n0\r\n", 90},
        {"190", 190},
        {"191", 10},
        {"9", 10},
        {"-50", 10},
        {"70,0,0", 70},
        {"x", 10},
        {"30\r\n", 30},
        {"\xEF\xBB\xBF"
         "150\r\n0\r\n0\r\n",
         150},
    };
    for (const auto& [content, threshold] : cases) {
        std::filesystem::remove(file("settings.ini"));
        if (content) write("settings.ini", content);
        EXPECT_EQ(ombrisa::readThreshold(file("settings.ini")), threshold)
            << (content ? content : "missing");
    }
}

// Two zeros always follow the threshold in the file, and reading it back does not depend on them.
TEST_F(FilesTest, SettingsRoundTrip) {
    ombrisa::writeSettings(file("settings.ini"), 130);
    EXPECT_EQ(read("settings.ini"), " 130 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(ombrisa::readThreshold(file("settings.ini")), 130);
}

TEST_F(FilesTest, WritesThatFailThrowAndLeaveTheOldFile) {
    write("settings.ini", " 50 \r\n 0 \r\n 0 \r\n");
    // Set up after the old file is written, since the limit would hit that write as well. It still
    // holds during the read below, which it does not affect.
    const test_support::FileSizeLimit full(1);
    EXPECT_THROW(ombrisa::writeSettings(file("settings.ini"), 70), platform::FileError);
    EXPECT_EQ(ombrisa::readThreshold(file("settings.ini")), 50);
}

TEST_F(FilesTest, WaypointsWithQuotedNamesAndCommas) {
    // A byte-order mark from the editor that last saved it is no part of it.
    std::string text = "\xEF\xBB\xBF\"claw, the first\",3,0,0,-10.5,-10.5,\"12\",+4\r\n";
    for (int i = 2; i <= 10; ++i) text += "\"p" + std::to_string(i) + "\"\r\n 1 \r\n 0 \r\n 0 \r\n";
    write("waypoints.txt", text);
    const ombrisa::TrainingPaths paths = ombrisa::readWaypoints(file("waypoints.txt"));
    EXPECT_EQ(paths.mapname[1], "claw, the first");
    EXPECT_EQ(paths.mapcount[1], 3);
    EXPECT_EQ(paths.mapx[1][2], -10.5);
    EXPECT_EQ(paths.mapy[1][3], 4);
    EXPECT_EQ(paths.mapx[1][3], 12);  // a quoted number reads as the number
    EXPECT_EQ(paths.mapcount[10], 1);
}

// Counts must be whole numbers from 1 to 200; here 2.5 is refused, where the progress file would
// cut it to 2. A bad count is reported before its points are looked at, so the case with 201 needs
// none. Ten good paths after a bad one do not save the file.
TEST_F(FilesTest, BadWaypointsNameTheFileAndTheFault) {
    struct Case {
        std::string content;
        const char* fault;
    };
    const Case cases[] = {
        {"", "the file is empty"},
        {"\r\n", "the file is empty"},
        {tenPaths().substr(0, tenPaths().find("path10")), "it holds 9 of the ten paths"},
        {"a\r\n0\r\n" + tenPaths(), "path 1 gives 0 points"},
        {"a\r\n201\r\n", "path 1 gives 201 points"},
        {"a\r\n2.5\r\n1\r\n1\r\n", "path 1 gives 2.5 points"},
        {"a\r\nmany\r\n", "the point count of path 1 is \"many\""},
        {"a\r\n2\r\n1\r\n1\r\n7\r\n", "path 1 ends before point 2"},
        {"a\r\n1\r\n1\r\nseven\r\n", "Y of point 1 of path 1 is \"seven\""},
        {"a\r\n1\r\n1\r\n,\r\n", "Y of point 1 of path 1 is \"\""},
        {"a\r\n", "path 1 ends before its point count"},
        {"a\r\n1e400\r\n", "the point count of path 1 is \"1e400\", not a number"},
        {"a\r\n1\r\n1e400\r\n0\r\n", "X of point 1 of path 1 is \"1e400\", not a number"},
        {"a\r\n1\r\n0\r\n-1E999\r\n", "Y of point 1 of path 1 is \"-1E999\", not a number"},
        {"a\r\n1\r\ninf\r\n0\r\n", "X of point 1 of path 1 is \"inf\", not a number"},
        {"a\r\n1\r\n0\r\nNaN\r\n", "Y of point 1 of path 1 is \"NaN\", not a number"},
    };
    for (const Case& c : cases) {
        // An empty message means the file was accepted, and then both searches below fail.
        const std::string message = waypointsError(c.content);
        EXPECT_NE(message.find(file("waypoints.txt")), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
    // A missing file raises the same exception type as a bad one, so callers need only one
    // handler.
    std::filesystem::remove(file("waypoints.txt"));
    EXPECT_THROW(ombrisa::readWaypoints(file("waypoints.txt")), ombrisa::WaypointsError);
}

// Reading stops being strict once the tenth path is complete: what follows need not even form a
// path.
TEST_F(FilesTest, ExtraContentAfterTenPathsIsIgnored) {
    write("waypoints.txt", tenPaths("rubbish,1,2\r\n"));
    EXPECT_EQ(ombrisa::readWaypoints(file("waypoints.txt")).mapx[7][1], 7);
}

// The version is written without the spaces that surround the numbers in the other files.
TEST_F(FilesTest, VersionFile) {
    ombrisa::writeVersion(file("myversion.txt"), ombrisa::kVersion);
    EXPECT_EQ(read("myversion.txt"), "1.0 beta\r\n");
}

// The progress file holds only the easy level, so medium falls back to 1, and maxlevel follows the
// easy one. Path 10 is left as the current path with the beacon on its first point, which tenPaths
// puts at (10, -5).
TEST_F(FilesTest, StartUpReadsTheFilesAndQueuesTheGreeting) {
    write("waypoints.txt", tenPaths());
    write("progress.ini", "3\r\n");
    write("settings.ini", "150\r\n0\r\n0\r\n");
    g().startvalues();
    g().loadfiles();
    EXPECT_EQ(g().levels.besteasy, 3);
    EXPECT_EQ(g().levels.bestmedium, 1);
    EXPECT_EQ(g().levels.maxlevel, 3);
    EXPECT_EQ(g().stroke.threshold, 150);
    EXPECT_EQ(g().training.mapnum, 10);
    EXPECT_EQ(g().training.beaconx, 10);
    EXPECT_EQ(g().training.targety, -5);
    EXPECT_EQ(g().menu.menustate, 1);
    EXPECT_EQ(g().phrases.List1, std::deque<std::string>{g().sound2("welcome.wav")});
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"0 1 load madsong1.wav", "0 1 stop", "0 2 load dink2.wav",
                                        "0 2 stop", "0 2 volume -1500", "0 2 pan 0"}));
    // The greeting is only queued during start-up; the first tick, at 50, takes it from the list
    // and loads it into slot 0.
    runTicks(1);
    EXPECT_EQ(soundsWith("0 load").back(), "50 0 load welcome.wav");
}

// Missing progress and settings files are no error, and start-up does not create them: they are
// still absent after loading.
TEST_F(FilesTest, StartUpWithoutItsOptionalFiles) {
    write("waypoints.txt", tenPaths());
    g().loadfiles();
    EXPECT_EQ(g().stroke.threshold, 10);
    EXPECT_EQ(g().levels.maxlevel, 1);
    EXPECT_FALSE(platform::fileExists(file("progress.ini")));
    EXPECT_FALSE(platform::fileExists(file("settings.ini")));
}

// The waypoints are the one file here that start-up cannot replace with defaults, so the exception
// passes through loadfiles to its caller.
TEST_F(FilesTest, StartUpStopsOnBadWaypoints) {
    write("waypoints.txt", "only one\r\n1\r\n0\r\n0\r\n");
    EXPECT_THROW(g().loadfiles(), ombrisa::WaypointsError);
}

// progress.ini and settings.ini there at start but unreadable: the defaults
// hold, the reason is reported, and neither file is ever saved over.
class UnreadStartFiles : public FilesTest,
                         public ::testing::WithParamInterface<test_support::UnreadableWay> {};

// Both files would give values other than the defaults if they were read after all: 5 instead of 1
// and 150 instead of 10. Their identities are taken before start-up and compared at the end, after
// two actions that would otherwise save them.
TEST_P(UnreadStartFiles, AreReportedAndNeverSavedOver) {
    const auto [way, reason] = GetParam();
    write("waypoints.txt", tenPaths());
    test_support::makeUnreadable(file("progress.ini"), way, "5\r\n5\r\n5\r\n");
    test_support::makeUnreadable(file("settings.ini"), way, "150\r\n0\r\n0\r\n");
    const auto progress = test_support::identityOf(file("progress.ini"));
    const auto settings = test_support::identityOf(file("settings.ini"));
    g().startvalues();
    g().loadfiles();
    EXPECT_EQ(g().levels.besteasy, 1);
    EXPECT_EQ(g().stroke.threshold, 10);
    // Begins with the full stop that ends the reason, so the reason itself must come without one.
    const std::string kept = ". Its defaults hold for this run, and it will not be saved.";
    const std::vector<std::string> shown{
        "progress.ini could not be read: " + std::string(reason) + kept,
        "settings.ini could not be read: " + std::string(reason) + kept};
    // The same texts, in the same order, go to the player and to the problem log.
    EXPECT_EQ(told, shown);
    EXPECT_EQ(problems, shown);

    g().stroke.threshold = 90;
    g().savesettings();
    // Passing level 2 at difficulty 1 opens level 3, which beats the best easy level of 1 and
    // would normally be saved.
    playLevel(2, 1);
    g().levels.maxlevel = 2;
    g().levelpassed();  // a new best level
    EXPECT_EQ(g().levels.besteasy, 3) << "it still counts for this run";
    EXPECT_EQ(test_support::identityOf(file("progress.ini")), progress);
    EXPECT_EQ(test_support::identityOf(file("settings.ini")), settings);
    // Still the two messages from start-up: a save that is left out is not reported again.
    EXPECT_EQ(told.size(), 2u);
}

// Runs the test once for each way of making a file unreadable and names each run after its way, so
// a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(EachWay, UnreadStartFiles,
                         ::testing::ValuesIn(test_support::unreadableWays()),
                         [](const auto& info) { return test_support::nameOf(info.param.way); });

TEST_F(FilesTest, WaypointsFarLargerThanTenPathsAreRefusedUnread) {
    write("waypoints.txt", tenPaths());
    // Grows the file to 1 GiB, the added part reading as zeros. The ten paths at its start are
    // valid and extra content is ignored, so only the size can be the ground for refusal.
    std::filesystem::resize_file(file("waypoints.txt"), std::uintmax_t{1} << 30);
    std::string refusal;
    try {
        ombrisa::readWaypoints(file("waypoints.txt"));
    } catch (const ombrisa::WaypointsError& error) {
        refusal = error.what();
    }
    EXPECT_NE(refusal.find("cannot be read (the file is too large)"), std::string::npos) << refusal;
}

TEST_F(FilesTest, SavedSettingsAndAFailedSave) {
    g().stroke.threshold = 90;
    g().savesettings();
    EXPECT_EQ(read("settings.ini"), " 90 \r\n 0 \r\n 0 \r\n");
    g().stroke.threshold = 110;
    {
        // The inner block lifts the limit again before the file is read back. The second save must
        // leave the first one's 90 in place and give exactly one message.
        const test_support::FileSizeLimit full(1);
        g().savesettings();  // reported, not thrown
    }
    EXPECT_EQ(read("settings.ini"), " 90 \r\n 0 \r\n 0 \r\n");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("settings.ini"), std::string::npos);
}

// writeversion uses a bare file name, so the file lands wherever the process stands. The folder is
// process-wide state and is put back before the checks; otherwise later tests would start in a
// folder the fixture has deleted.
TEST_F(FilesTest, VersionIsWrittenToTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    g().writeversion();
    std::filesystem::current_path(before);
    EXPECT_EQ(g().version, "1.0 beta");
    EXPECT_EQ(read("myversion.txt"), "1.0 beta\r\n");
}

TEST_F(FilesTest, AVersionFileThatCannotBeWrittenIsShown) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        // Makes a folder stand where the file should go, which is why the message ends in "Is a
        // directory". It names the file without a path because writeversion is given none.
        const test_support::UnwritableFile refused(file("myversion.txt"),
                                                   test_support::Unwritable::Folder);
        g().writeversion();
    }
    std::filesystem::current_path(before);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              "The version file could not be written: cannot replace myversion.txt: "
              "Is a directory.");
}

}  // namespace
}  // namespace ombrisa_test
