// A save of the entries that fails is said with its cause, the way the
// speech settings' is, and the entries stay as they are for the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/unwritable_file.h"
#include "zorvel_fixture.h"

using namespace thezorvel;

namespace {

class ShelfSaveFailure : public zorvel_test::ZorvelFixture {
  protected:
    ShelfSaveFailure() { launcher.speech.setupsapi(); }
};

TEST_F(ShelfSaveFailure, IsSaidWithItsCause) {
    folder.write("shelf.ini", " 1 \r\n" + entryLines("Racer", 1, ""));
    launcher.loadshelf(1);
    for (const auto& [way, cause] : test_support::unwritableWays()) {
        launcher.store.entryname[1] = "Racer 2";
        events();
        {
            const test_support::UnwritableFile refused(folder.file("shelf.ini"), way);
            EXPECT_FALSE(launcher.saveshelf()) << cause;
        }
        const std::vector<std::string> said = events("speak");
        ASSERT_EQ(said.size(), 1u) << cause;
        EXPECT_TRUE(said[0].starts_with("0 voice speak \"Your entries could not be saved: "))
            << said[0];
        EXPECT_NE(said[0].find(folder.file("shelf.ini") + ": " + cause + ".\""), std::string::npos)
            << said[0];
        EXPECT_EQ(launcher.store.entryname[1], "Racer 2");
        std::filesystem::remove_all(folder.file("shelf.ini"));
    }
}

}  // namespace
