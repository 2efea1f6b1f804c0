// Files TheZorvel finds at start but cannot read are left as they are for the
// whole run, and the player is told; a file far larger than its kind is
// refused from its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/unreadable_file.h"
#include "thezorvel/engine/template_procedures.h"
#include "zorvel_fixture.h"

using namespace thezorvel;

namespace {

class UnreadFiles : public zorvel_test::ZorvelFixture {
  protected:
    UnreadFiles() { launcher.speech.setupsapi(); }
    // A launcher as a new run starts it, speaking through the voice.
    std::unique_ptr<Launcher> newRun() {
        // Shares the fixture's platform, so the new launcher writes to the same transcript and
        // works in the same folder. The last argument reports that the editor is not shown.
        auto run = std::make_unique<Launcher>(platform, canvas, [] { return false; });
        run->speech.setupsapi();
        return run;
    }
};

TEST_F(UnreadFiles, EntriesThatCannotBeReadAreSaidAloudAndNeverSavedOver) {
    for (const auto& [way, reason] : test_support::unreadableWays()) {
        const std::string shelf = folder.file("shelf.ini");
        // The content is a valid entry, so an empty store below comes from the failed read and not
        // from a bad file.
        test_support::makeUnreadable(shelf, way, " 1 \r\n" + entryLines("Racer", 1, ""));
        // Taken before the launcher starts, to be compared after the attempted save.
        const test_support::FileIdentity before = test_support::identityOf(shelf);
        const auto run = newRun();
        // Drops what setting up the voice printed, so the warning is the one spoken line left.
        events();
        run->loadshelf(1);
        const std::string said = std::string("Your entries could not be read: ") + reason +
                                 ". Changes will not be saved.";
        EXPECT_EQ(events("speak"),
                  std::vector<std::string>{"0 voice speak \"" + said + "\" async purge"});
        EXPECT_EQ(run->store.entrycount, 0) << reason;

        Entry added;
        added.name = "New";
        // The store still accepts a new entry in memory, which gives saveshelf something to write.
        // It must refuse even so, because writing would replace entries the player has but the
        // program could not read.
        run->store.setEntry(1, added);
        run->store.entrycount = 1;
        EXPECT_FALSE(run->saveshelf()) << reason;
        EXPECT_TRUE(events("speak").empty()) << "said once, at start";
        EXPECT_EQ(test_support::identityOf(shelf), before) << reason;
        EXPECT_NE(folder.read("debuglog.txt").find(reason), std::string::npos);
    }
}

TEST_F(UnreadFiles, SpeechSettingsThatCannotBeReadAreSaidAtStartAndNeverSavedOver) {
    for (const auto& [way, reason] : test_support::unreadableWays()) {
        const std::string progress = folder.file("progress2.ini");
        test_support::makeUnreadable(progress, way, " 1 \r\n 7 \r\n\r\n");
        const test_support::FileIdentity before = test_support::identityOf(progress);
        const auto run = newRun();
        run->loadprogress();
        // The file asks for mode 1, so finding kModeSapi shows that the defaults were taken.
        EXPECT_EQ(run->speech.state().speechmode, kModeSapi) << reason;
        // Emptied between the two loads, so the warning checked below must come from loadshelf,
        // although it was loadprogress that failed to read the file.
        events();
        // Said with the shelf, after the greeting that would cut it short.
        run->loadshelf(0);
        const std::string said = std::string("progress2.ini could not be read: ") + reason +
                                 ". The speech settings will not be saved.";
        EXPECT_EQ(events("speak"),
                  std::vector<std::string>{"0 voice speak \"" + said + "\" async purge"});
        // The refusal is silent here: the player has been told already, and the identity check
        // shows that the file was left alone.
        run->saveprogress();
        EXPECT_TRUE(events("speak").empty()) << "said once, at start";
        EXPECT_EQ(test_support::identityOf(progress), before) << reason;
        EXPECT_NE(folder.read("debuglog.txt")
                      .find(std::string("progress2.ini could not be read: ") + reason),
                  std::string::npos);
        EXPECT_FALSE(folder.exists("progress2.ini.damaged")) << "no copy of what was not read";
    }
}

TEST_F(UnreadFiles, BothSettingsFilesUnreadAreSaidTogether) {
    test_support::makeUnreadable(folder.file("progress2.ini"), test_support::Unreadable::Folder,
                                 "");
    test_support::makeUnreadable(folder.file("shelf.ini"), test_support::Unreadable::Folder, "");
    const auto run = newRun();
    run->loadprogress();
    events();
    run->loadshelf(0);
    // Both warnings go out as one speech, the settings first. Speaking purges what is still being
    // said, so a second call would cut off the first warning.
    EXPECT_EQ(events("speak"),
              std::vector<std::string>{
                  "0 voice speak \"progress2.ini could not be read: it is a folder. The speech "
                  "settings will not be saved.  Your entries could not be read: it is a folder. "
                  "Changes will not be saved.\" async purge"});
}

TEST_F(UnreadFiles, AGameFileFarLargerThanAnySaveIsNotLoaded) {
    launcher.effects.soundready = kDeviceReady;
    TemplateProcedures t{launcher, [] {}};
    folder.write("game", "1\r\n\"progress\"\r\n3\r\n");
    // Grows the file to 1 GiB while its first lines stay a valid game, so a loader that looked at
    // the content first would accept it.
    std::filesystem::resize_file(folder.file("game"), std::uintmax_t{1} << 30);
    events();
    t.loadgame("game");
    EXPECT_EQ(events("speak"),
              std::vector<std::string>{"0 voice speak \"Error loading game.\" async purge"});
    // Still empty, so the "progress" in the file's second line was not taken over before the
    // refusal.
    EXPECT_TRUE(launcher.speech.state().progress3.empty());
}

}  // namespace
