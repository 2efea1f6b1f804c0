/*
 * Drives two preview channels through opening, volume changes, stopping and loop checks, using
 * fake players in place of real sound. The tests check both the state of a player and the log of
 * calls it received. Reading that log with events() also empties it, so a test reads it early when
 * it wants only the calls of a later step.
 */
#include "thezorvel/engine/preview_channels.h"

#include "zorvel_fixture.h"

using namespace thezorvel;

namespace {

class Channels : public zorvel_test::ZorvelFixture {
  protected:
    PreviewChannels& previews = launcher.previews;
};

}  // namespace

TEST_F(Channels, OpenStartsAtLevelWithTheBalanceCentred) {
    const std::string song = folder.write("Song.mp3");
    EXPECT_TRUE(previews.mp3open(0, song, 0));
    // The order matters: volume and position are set before run, so the first sound already comes
    // out at the asked level.
    EXPECT_EQ(events(), (std::vector<std::string>{"0 mp3 0 open Song.mp3", "0 mp3 0 volume -5000",
                                                  "0 mp3 0 position 0", "0 mp3 0 run"}));
    EXPECT_TRUE(previews.mp3open(1, song, 100));
    EXPECT_EQ(previews.volume(1), 0);
    EXPECT_EQ(previews.player(1)->balance(), 0);
    EXPECT_TRUE(previews.player(1)->isRunning());
}

TEST_F(Channels, TheSuffixIsCheckedInAnyCase) {
    EXPECT_TRUE(previews.mp3open(0, folder.write("Song.mp3"), 0));
    EXPECT_TRUE(previews.mp3open(1, folder.write("SONG.MP3"), 0));
    // Drops the calls of the two good opens, so the empty log below speaks for the refused names
    // alone.
    events();
    EXPECT_FALSE(previews.mp3open(0, folder.write("song.ogg"), 0));
    EXPECT_FALSE(previews.mp3open(0, "", 0));
    EXPECT_TRUE(events().empty()) << "a refused name leaves the channel as it was";
    EXPECT_TRUE(previews.player(0)->isRunning());
}

TEST_F(Channels, AFileThatCannotPlayReleasesItsChannel) {
    previews.mp3open(0, folder.write("Song.mp3"), 0);
    const std::string broken = folder.write("broken.mp3", "not audio");
    // The suffix passes, so the failure comes only when the device opens the file; by then the old
    // song is given up too.
    sound.unplayable.insert(broken);
    EXPECT_FALSE(previews.mp3open(0, broken, 0));
    EXPECT_EQ(previews.player(0), nullptr);
    EXPECT_FALSE(previews.mp3run(0));
    EXPECT_FALSE(previews.mp3stop(0));
    EXPECT_FALSE(previews.mp3volume(0, -100));
    EXPECT_FALSE(previews.mp3loopcheck(0));
    EXPECT_FALSE(previews.setBalance(0, 200));
    EXPECT_FALSE(previews.mp3run(2)) << "no channel 2";
}

TEST_F(Channels, MissingFilesAreSoughtUnderTheFolderThenSilent) {
    folder.write("music/a.mp3");
    EXPECT_TRUE(previews.mp3open(0, "music/a.mp3", 0));
    EXPECT_TRUE(previews.mp3open(1, "/music/gone.mp3", 0));
    const std::vector<std::string> opens = events("open");
    EXPECT_EQ(opens, (std::vector<std::string>{"0 mp3 0 open music/a.mp3",
                                               "0 mp3 1 open sounds/menu/blank.mp3"}));
    // With the silent file gone as well, nothing is left to fall back on and the open fails.
    std::filesystem::remove(folder.file("sounds/menu/blank.mp3"));
    EXPECT_FALSE(previews.mp3open(1, "/music/gone.mp3", 0));
}

TEST_F(Channels, VolumeIsHeldBetweenMinus5000AndZero) {
    previews.mp3open(0, "x.mp3", 0);  // missing: the silent file
    EXPECT_EQ(previewVolume(0), -5000);
    EXPECT_EQ(previewVolume(100), 0);
    // Each level step is worth 50: -5000 + 48 * 50 = -2600.
    EXPECT_EQ(previewVolume(48), -2600);
    previews.mp3volume(0, 200);
    EXPECT_EQ(previews.volume(0), 0);
    previews.mp3volume(0, -8000);
    EXPECT_EQ(previews.volume(0), -5000);
    previews.mp3volume(0, -2500);
    EXPECT_EQ(previews.volume(0), -2500);
}

TEST_F(Channels, StopRewindsAndLoopcheckRewindsOnlyAtTheEnd) {
    previews.mp3open(0, "x.mp3", 0);
    zorvel_test::FakePreview& p = *sound.players[0];
    p.position = 12;
    // True means the channel has a player, not that it was rewound.
    EXPECT_TRUE(previews.mp3loopcheck(0));
    EXPECT_EQ(p.position, 12);
    p.position = p.length;
    previews.mp3loopcheck(0);
    EXPECT_EQ(p.position, 0);
    EXPECT_TRUE(p.running) << "it plays on from the start";
    // Moved off zero so that the rewind by mp3stop shows.
    p.position = 5;
    previews.mp3stop(0);
    EXPECT_FALSE(p.running);
    EXPECT_EQ(p.position, 0);
    EXPECT_TRUE(previews.mp3play(0));
    EXPECT_TRUE(p.running);
}
