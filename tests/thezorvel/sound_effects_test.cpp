#include "thezorvel/engine/sound_effects.h"

#include <gtest/gtest.h>

#include "common/fakes.h"
#include "temp_folder.h"

using namespace thezorvel;

namespace {

class Effects : public ::testing::Test {
  protected:
    Effects() {
        folder.write("sounds/menu/enter.wav");
        folder.write("sounds/menu/move.wav");
        // Set by hand because setsound loads nothing until the device counts as ready.
        effects.soundready = kDeviceReady;
    }
    std::vector<std::string> loads() {
        std::vector<std::string> l = device.log;
        device.log.clear();
        return l;
    }
    std::string log() { return folder.read("debuglog.txt"); }

    // Declared first because errors and effects take their paths from it; it is also destroyed
    // last, after the objects that use those paths.
    zorvel_test::TempFolder folder;
    testing_fakes::FakeSoundDevice device;
    ErrorLog errors{folder.file("debuglog.txt")};
    SoundEffects effects{device, folder.path(), errors};
};

}  // namespace

TEST_F(Effects, ThePoolRunsTwoToFortyNineAndRoundAgain) {
    const std::string move = folder.file("sounds/menu/move.wav");
    std::vector<int> slots;
    for (int i = 0; i < 49; ++i) {
        effects.makesound(move, 0, 0, 0, kNextSlot);
        slots.push_back(effects.soundslot);
    }
    // Slots 2 to 49 are 48 in number, so index 47 holds the last slot and the 49th call, index 48,
    // is back at 2.
    EXPECT_EQ(slots.front(), 2);
    EXPECT_EQ(slots[47], 49);
    EXPECT_EQ(slots[48], 2);
    const std::vector<std::string> first = loads();
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 5),
              (std::vector<std::string>{"2 load " + move, "2 stop", "2 volume 0", "2 pan 0",
                                        "2 play once"}));
}

TEST_F(Effects, FilesAreFoundUnderTheProgramFolderOrReplacedByEnter) {
    effects.makesound("", 0, 0, 0, kNextSlot);
    effects.makesound("sounds/menu/move.wav", 0, 0, 0, kNextSlot);
    effects.makesound("/gone/away.wav", 0, 0, 0, kNextSlot);
    // One makesound logs five device calls, so the three loads stand at indexes 0, 5 and 10.
    const std::vector<std::string> l = loads();
    EXPECT_EQ(l[0], "2 load " + folder.file("sounds/menu/enter.wav"));
    EXPECT_EQ(l[5], "3 load " + folder.file("sounds/menu/move.wav"));
    EXPECT_EQ(l[10], "4 load " + folder.file("sounds/menu/enter.wav"));
    EXPECT_EQ(log(), "");
}

TEST_F(Effects, SetsoundTrimsAndLogsWhatIsMissingOrUnusable) {
    effects.setsound(5, "  " + folder.file("sounds/menu/move.wav") + "  ");
    EXPECT_EQ(loads().at(0), "5 load " + folder.file("sounds/menu/move.wav"));
    effects.setsound(5, "");
    effects.setsound(5, folder.file("nothing.wav"));
    EXPECT_TRUE(loads().empty());
    EXPECT_EQ(log(), "File is missing: " + folder.file("nothing.wav") + "\r\n");

    const std::string broken = folder.write("broken.wav", "not a wave");
    // The file exists on disk, so setsound gets past its missing-file check and the failure comes
    // from the device's load instead.
    device.missing.insert(broken);
    effects.setsound(5, broken);
    EXPECT_EQ(loads(), std::vector<std::string>{"5 stop"}) << "the old sound rests at its start";
    EXPECT_NE(log().find("error in setsound: cannot load " + broken + "\r\n" + broken + "   \r\n"),
              std::string::npos);
}

TEST_F(Effects, NothingLoadsBeforeTheDeviceIsReady) {
    effects.soundready = 0;
    effects.setsound(3, folder.file("sounds/menu/move.wav"));
    EXPECT_TRUE(loads().empty());
}

TEST_F(Effects, VolumeAndPanOutsideTheirRangesAreIgnored) {
    effects.setsound(5, folder.file("sounds/menu/move.wav"));
    loads();
    // The limits apply after rounding: -5000.6 becomes -5001 and falls outside, while -5000 itself
    // is accepted below. Pan likewise takes 10000 but refuses 10001.
    for (double v : {-6000.0, 100.0, -5000.6}) effects.setvol(5, v);
    for (double p : {10001.0, -10000.6}) effects.setpan(5, p);
    EXPECT_TRUE(loads().empty());
    effects.setvol(5, -2500);
    effects.setvol(5, -4999.5);  // rounds to the even -5000
    effects.setpan(5, 10000);
    EXPECT_EQ(loads(),
              (std::vector<std::string>{"5 volume -2500", "5 volume -5000", "5 pan 10000"}));
    effects.setvol(3, -100);   // an empty slot: nothing
    effects.setvol(77, -100);  // outside the table: logged
    // Matching at position 0 also shows that neither the ignored values nor the empty slot wrote
    // to the log before this.
    EXPECT_EQ(log().rfind("error in setvol: ", 0), 0u);
}

TEST_F(Effects, AMissingEnterSoundReplaysTheSlotsOldSound) {
    std::filesystem::remove(folder.file("sounds/menu/enter.wav"));
    effects.setsound(2, folder.file("sounds/menu/move.wav"));
    loads();
    effects.makesound("gone.wav", 0, 0, 0, kNextSlot);
    // With no replacement to load, slot 2 keeps move.wav: volume, pan and play still go out, but
    // no load or stop.
    EXPECT_EQ(loads(), (std::vector<std::string>{"2 volume 0", "2 pan 0", "2 play once"}));
    EXPECT_EQ(log(), "File is missing: " + folder.file("sounds/menu/enter.wav") + "\r\n");
}
