// Start-up cleanup of the hidden temporaries a crash mid-save leaves: only the
// program's own, only plain files, and never through a link.
#include "platform/core/leftover_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

namespace fs = std::filesystem;

class LeftoverTemporaries : public ::testing::Test {
  protected:
    LeftoverTemporaries() {
        std::string pattern = (fs::temp_directory_path() / "leftovers-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        outside_ = path_ + "-outside";
        fs::create_directory(outside_);
    }
    ~LeftoverTemporaries() override {
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::remove_all(outside_, ec);
    }

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& path, const std::string& text = "half a save") const {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Last changed `seconds` ago (the link itself, not what it names).
    void age(const std::string& path, int seconds) const {
        const timespec times[2] = {{std::time(nullptr) - seconds, 0},
                                   {std::time(nullptr) - seconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    bool present(const std::string& name) const {
        std::error_code ec;
        return fs::symlink_status(file(name), ec).type() != fs::file_type::not_found;
    }

    std::string path_;
    std::string outside_;
};

constexpr int kOld = 2 * kLeftoverTemporaryAge.count();

TEST_F(LeftoverTemporaries, OnlyTheProgramsOwnOldPlainTemporariesGo) {
    enum Kind { Plain, Folder, Link };
    struct Case {
        const char* name;
        Kind kind;
        int ageSeconds;
        bool removed;
    } const cases[] = {
        {".slot3.Ab12Cd", Plain, kOld, true},
        {".shelf.ini.x9Y8z7", Plain, kOld, true},
        {".slot3.QWERTz", Plain, kOld, true},
        {".slot3.backup", Plain, kOld, false},  // a player's own copy
        {".slot3.202401", Plain, kOld, false},
        {"slot3.Ab12Cd", Plain, kOld, false},
        {".other.Ab12Cd", Plain, kOld, false},
        {".slot31.Ab12Cd", Plain, kOld, false},
        {".slot.Ab12Cd", Plain, kOld, false},
        {".slot3.Ab12C", Plain, kOld, false},
        {".slot3.Ab12Cd7", Plain, kOld, false},
        {".slot3.Ab-2Cd", Plain, kOld, false},
        {"..slot3.Ab12Cd", Plain, kOld, false},
        {"slot3", Plain, kOld, false},
        {".slot3.Fr35hX", Plain, 0, false},  // may still be being written
        {".slot3.Qw34Er", Folder, kOld, false},
        {".slot3.Zx56Cv", Link, kOld, false},
        // Copies kept as NAME, NAME2, ... NAME9999 are written through
        // temporaries too; the copies themselves are the user's.
        {".shelf.ini.changed.Ab12Cd", Plain, kOld, true},
        {".shelf.ini.changed2.Ab12Cd", Plain, kOld, true},
        {".shelf.ini.damaged.Ab12Cd", Plain, kOld, true},
        {".shelf.ini.damaged3.Ab12Cd", Plain, kOld, true},
        {".progress2.ini.damaged.Ab12Cd", Plain, kOld, true},
        {".progress2.ini.damaged9999.Ab12Cd", Plain, kOld, true},
        {"shelf.ini.changed2", Plain, kOld, false},
        {".shelf.ini.changed4.Fr35hX", Plain, 0, false},
        {".shelf.ini.changed1.Ab12Cd", Plain, kOld, false},  // the first copy bears no number
        {".shelf.ini.changed10000.Ab12Cd", Plain, kOld, false},
    };
    const std::string precious = outside_ + "/precious";
    write(precious, "kept");
    for (const Case& c : cases) {
        if (c.kind == Plain) write(file(c.name));
        if (c.kind == Folder) fs::create_directory(file(c.name));
        if (c.kind == Link) fs::create_symlink(precious, file(c.name));
        age(file(c.name), c.ageSeconds);
    }
    age(precious, kOld);

    const std::vector<std::string> names = {"slot3", "shelf.ini"};
    const std::vector<NumberedNames> numbered = {
        {"shelf.ini.changed", 9999}, {"shelf.ini.damaged", 9999}, {"progress2.ini.damaged", 9999}};
    EXPECT_EQ(removeLeftoverTemporaries(path_, names, numbered), 9);
    for (const Case& c : cases) EXPECT_EQ(present(c.name), !c.removed) << c.name;
    // What a program asks before it lets a player name a file: every name
    // taken here, and no name kept here for what it is called.
    for (const Case& c : cases) {
        if (c.kind != Plain || c.ageSeconds != kOld) continue;
        EXPECT_EQ(isLeftoverTemporaryName(c.name, names, numbered), c.removed) << c.name;
    }
    std::ifstream in(precious);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(LeftoverTemporaries, AFolderThatCannotBeReadRemovesNothing) {
    EXPECT_EQ(removeLeftoverTemporaries(file("missing"), {"slot3"}), 0);
    write(file("plain"));
    EXPECT_EQ(removeLeftoverTemporaries(file("plain"), {"slot3"}), 0);
}

}  // namespace
}  // namespace platform
