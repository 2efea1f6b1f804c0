// shelf.ini changed by someone else while TheZorvel runs (a hand edit) is
// kept aside before the next save replaces it, and the player is told where;
// the copy never takes a name anything holds, and is never seen half made,
// and what a copy cut short leaves is cleared at the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "thezorvel/engine/settings_text.h"
#include "thezorvel/engine/shelf_file.h"
#include "zorvel_fixture.h"

using namespace thezorvel;

namespace {

class ShelfChanged : public zorvel_test::ZorvelFixture {
  protected:
    ShelfChanged() { launcher.speech.setupsapi(); }

    // One entry named `name`, as the program writes it.
    static std::string shelfOf(const std::string& name) {
        return " 1 \r\n" + name + "\r\n/bin/racer\r\n\r\n\r\n\r\n 1 \r\n\r\n\r\n 1 \r\n 0 \r\n";
    }
    std::vector<std::string> spoken() { return events("speak"); }
    static std::string said(const std::string& copy) {
        return "0 voice speak \"shelf.ini was changed outside the Zorvel. That version is kept "
               "as " +
               copy + ".\" async purge";
    }
    // The program's own change, then its save.
    void renameFirstAndSave(const std::string& name) {
        launcher.store.entryname[1] = name;
        EXPECT_TRUE(launcher.saveshelf());
    }
};

TEST_F(ShelfChanged, AHandEditIsKeptAsANumberedCopyAndThePlayerIsTold) {
    folder.write("shelf.ini", shelfOf("Racer"));
    launcher.loadshelf(1);
    spoken();

    renameFirstAndSave("Racer 2");  // unchanged on disk since it was read
    EXPECT_TRUE(spoken().empty());
    EXPECT_FALSE(folder.exists("shelf.ini.changed"));

    folder.write("shelf.ini", shelfOf("Edited by hand"));
    renameFirstAndSave("Racer 3");
    EXPECT_EQ(spoken(), std::vector<std::string>{said("shelf.ini.changed")});
    EXPECT_EQ(folder.read("shelf.ini.changed"), shelfOf("Edited by hand"));
    EXPECT_EQ(folder.read("shelf.ini"), shelfOf("Racer 3"));

    renameFirstAndSave("Racer 4");  // what it wrote itself is no change
    EXPECT_TRUE(spoken().empty());

    folder.write("shelf.ini", shelfOf("Edited again"));
    renameFirstAndSave("Racer 5");
    EXPECT_EQ(spoken(), std::vector<std::string>{said("shelf.ini.changed2")});
    EXPECT_EQ(folder.read("shelf.ini.changed"), shelfOf("Edited by hand"));
    EXPECT_EQ(folder.read("shelf.ini.changed2"), shelfOf("Edited again"));
    EXPECT_EQ(folder.read("shelf.ini"), shelfOf("Racer 5"));
}

TEST_F(ShelfChanged, AFileMadeWhereThereWasNoneIsKeptAndOneRemovedIsNot) {
    launcher.loadshelf(1);
    launcher.store.setEntry(1, Entry{"Racer", "/bin/racer", "", "", "", 1, 1, 0});
    launcher.store.entrycount = 1;
    folder.write("shelf.ini", shelfOf("Made meanwhile"));
    spoken();
    EXPECT_TRUE(launcher.saveshelf());
    EXPECT_EQ(spoken(), std::vector<std::string>{said("shelf.ini.changed")});
    EXPECT_EQ(folder.read("shelf.ini.changed"), shelfOf("Made meanwhile"));

    std::filesystem::remove(folder.file("shelf.ini"));
    renameFirstAndSave("Racer 2");
    EXPECT_TRUE(spoken().empty());
    EXPECT_FALSE(folder.exists("shelf.ini.changed2"));
}

TEST_F(ShelfChanged, ALinkLeadingNowhereTakesItsNameAndIsLeftAlone) {
    folder.write("shelf.ini", shelfOf("Racer"));
    launcher.loadshelf(1);
    const std::filesystem::path link = folder.file("shelf.ini.changed");
    std::filesystem::create_symlink(folder.file("nowhere"), link);
    spoken();

    folder.write("shelf.ini", shelfOf("Edited by hand"));
    renameFirstAndSave("Racer 2");
    EXPECT_EQ(spoken(), std::vector<std::string>{said("shelf.ini.changed2")});
    EXPECT_EQ(folder.read("shelf.ini.changed2"), shelfOf("Edited by hand"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(folder.exists("nowhere")) << "nothing is written through the link";
}

// Keeps a copy of `text` (longer than ten bytes) in a child process that a
// file size limit ends half-way through it, as a crash or a power cut would.
void keepCopyCutShort(const std::string& path, const std::string& text, std::string_view kind) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit tenBytes{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &tenBytes);
        std::signal(SIGXFSZ, SIG_DFL);
        keepNumberedCopy(path, text, kind);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "ended half-way";
}

// A copy cut short leaves no copy that holds a part of the text.
TEST_F(ShelfChanged, ACopyCutShortLeavesNoTornCopy) {
    const std::string shelf = folder.write("shelf.ini", shelfOf("Racer"));
    const std::string text = shelfOf("Edited by hand");
    ASSERT_NO_FATAL_FAILURE(keepCopyCutShort(shelf, text, kChangedCopy));
    EXPECT_FALSE(folder.exists("shelf.ini.changed"));

    EXPECT_EQ(keepNumberedCopy(shelf, text, "changed"), folder.file("shelf.ini.changed"));
    EXPECT_EQ(folder.read("shelf.ini.changed"), text);
}

// What copies cut short leave behind, a first copy's or a numbered one's,
// goes at the next start; the copies already kept stay.
TEST_F(ShelfChanged, TheTemporariesOfCopiesCutShortGoAtTheNextStart) {
    const std::string shelf = folder.write("shelf.ini", shelfOf("Racer"));
    const std::string progress = folder.write("progress2.ini", " 1 \r\n");
    folder.write("shelf.ini.damaged", "kept by an earlier run");
    ASSERT_NO_FATAL_FAILURE(keepCopyCutShort(shelf, shelfOf("Edited by hand"), kChangedCopy));
    ASSERT_NO_FATAL_FAILURE(keepCopyCutShort(shelf, "a damaged shelf", kDamagedCopy));
    ASSERT_NO_FATAL_FAILURE(keepCopyCutShort(progress, "damaged settings", kDamagedCopy));
    const auto hiddenFiles = [this] {
        std::vector<std::string> hidden;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.') hidden.push_back(name);
        }
        return hidden;
    };
    ASSERT_EQ(hiddenFiles().size(), 3u);
    const std::time_t old = std::time(nullptr) - 2 * platform::kLeftoverTemporaryAge.count();
    for (const std::string& name : hiddenFiles()) {
        // About one random part in a hundred is of one kind of character
        // ("jujahd"), which the clean-up keeps as a name somebody chose: a
        // fixed one keeps the test from depending on the draw.
        const std::string fixed = name.substr(0, name.size() - 6) + "Ab1Cd2";
        ASSERT_EQ(::rename(folder.file(name).c_str(), folder.file(fixed).c_str()), 0);
        const timespec times[2] = {{old, 0}, {old, 0}};
        ::utimensat(AT_FDCWD, folder.file(fixed).c_str(), times, 0);
    }

    launcher.removeLeftoverTemporaries();
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>{});
    EXPECT_EQ(folder.read("shelf.ini.damaged"), "kept by an earlier run");
}

}  // namespace
