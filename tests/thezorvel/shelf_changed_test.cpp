// shelf.ini changed by someone else while TheZorvel runs (a hand edit) is
// kept aside before the next save replaces it, and the player is told where.
#include <gtest/gtest.h>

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

}  // namespace
