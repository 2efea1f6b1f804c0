// The start-up log takes a plain file of its own only: whatever else stands
// under its name (a hard link to another file too) is left as it is, never
// waited on or emptied, and the start goes on.
#include "turvane/shell/startup_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/hang_guard.h"
#include "tests/support/odd_files.h"

namespace turvane {
namespace {

namespace fs = std::filesystem;
using test_support::OddFile;

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartupLogFolder : public ::testing::Test {
  protected:
    StartupLogFolder() {
        std::string pattern = (fs::temp_directory_path() / "startup-log-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~StartupLogFolder() override { fs::remove_all(folder_); }

    std::string folder_;
    test_support::HangGuard guard_;
};

TEST_F(StartupLogFolder, IsMadeAnewAndKeepsLinesWrittenAfterItsClose) {
    const std::string path = folder_ + "/instancelog.txt";
    std::ofstream(path) << "an earlier start\r\n";
    StartupLog log(path);
    log.create();
    log.write("0.93");
    log.close();
    log.write("Sound skipped: x");
    EXPECT_EQ(contentOf(path), "0.93\r\nSound skipped: x\r\n");
}

TEST_F(StartupLogFolder, AnythingButAPlainFileIsLeftAsItIsAndTheStartGoesOn) {
    const std::string path = folder_ + "/instancelog.txt";
    for (const OddFile odd : test_support::allOddFiles()) {
        const test_support::OddFileAt file(path, odd, "the file the link leads to");
        StartupLog log(path);
        log.create();
        log.write("0.93");
        log.close();
        log.write("Sound skipped: x");
        if (odd == OddFile::LinkToFile || odd == OddFile::HardLink) {
            EXPECT_EQ(file.linkedContent(), "the file the link leads to") << nameOf(odd);
        }
        if (odd == OddFile::DanglingLink) {
            EXPECT_FALSE(file.linkedExists());
        }
        if (odd != OddFile::HardLink) {
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << nameOf(odd);
        }
    }
}

}  // namespace
}  // namespace turvane
