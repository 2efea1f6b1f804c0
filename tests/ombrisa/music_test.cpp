// Adaptive music: the band table at its edges, alternation in the transition
// bands, rewinding versus reloading, and the music under a pause or a menu.
#include "ombrisa/engine/music.h"

#include <gtest/gtest.h>

#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

using Strings = std::vector<std::string>;

// The choice of song is first checked as a plain function of the score in percent, the current
// song and the last one. The other tests go through setmusic, which takes the percentage from the
// level's points and target, starts the segment and sets musictimer to its length in ticks.
// Timer1_Timer counts that timer down and starts the next segment, unless a menu holds it back.
TEST(Bands, EdgesBelongToTheBandAbove) {
    struct Case {
        double p;
        int lastsong;
        int song;
    };
    // The bands are 14 wide. Songs 1 to 4 own those from 0, 28, 56 and 84, and the bands between
    // them switch between their two neighbours: at 14 the choice is 1 after song 2, and 2
    // otherwise.
    const Case cases[] = {
        {-0.01, 3, 3},  // below 0: the last segment's loop again (song 3 here)
        {0, 4, 1},     {13.99, 4, 1}, {14, 2, 1},    {14, 3, 2},    {14, 0, 2},
        {27.99, 1, 2}, {28, 2, 2},    {41.99, 1, 2}, {42, 2, 3},    {42, 4, 3},
        {42, 3, 2},    {42, 0, 2},    {56, 1, 3},    {69.99, 4, 3}, {70, 3, 4},
        {70, 4, 3},    {83.99, 2, 3}, {84, 1, 4},    {250, 3, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ombrisa::chooseSong(c.p, 3, c.lastsong), c.song)
            << c.p << " after " << c.lastsong;
}

TEST(Bands, SegmentLengths) {
    EXPECT_EQ(ombrisa::segmentTicks(1), 277);
    EXPECT_EQ(ombrisa::segmentTicks(2), 275);
    EXPECT_EQ(ombrisa::segmentTicks(3), 281);
    EXPECT_EQ(ombrisa::segmentTicks(4), 278);
}

class MusicTest : public GameTest {
  protected:
    Strings music() const { return soundsWith(" 1 "); }
};

TEST_F(MusicTest, TransitionBandAlternates) {
    playLevel(1);
    g().levels.points = 200;  // 20 % of 1000
    // 20 % lies in the band from 14 to 28. After song 3 it gives 2, then 1, then 2, which works
    // because setmusic remembers each song it picks.
    g().music.lastsong = 3;
    Strings songs;
    for (int i = 0; i < 3; ++i) {
        g().setmusic();
        songs.push_back(std::to_string(g().music.song));
    }
    EXPECT_EQ(songs, (Strings{"2", "1", "2"}));
}

TEST_F(MusicTest, SameLoopRewindsAndAnotherReloads) {
    playLevel(1);
    g().setmusic();
    EXPECT_EQ(music(), (Strings{"0 1 load madsong1.wav", "0 1 stop", "0 1 pan 0", "0 1 volume 0",
                                "0 1 play once"}));
    EXPECT_EQ(g().music.musictimer, 277);
    clearSounds();
    g().setmusic();
    // No load and no stop: the buffer already holds this loop and is rewound to position 0. At 900
    // of 1000 points the song is 4, so the recording has to be loaded.
    EXPECT_EQ(music(), (Strings{"0 1 pan 0", "0 1 volume 0", "0 1 play once"}));
    EXPECT_EQ(g().channels.soundbuffers(ombrisa::musicslot)->currentPosition(), 0);
    clearSounds();
    g().levels.points = 900;
    g().setmusic();
    EXPECT_EQ(music().front(), "0 1 load madsong4.wav");
    EXPECT_EQ(g().music.musictimer, 278);
}

TEST_F(MusicTest, FirstLevelStartsLoopOneAfterTenTicksAndRenewsIt) {
    playLevel(1);
    // Ten ticks of 50 ms start the segment at 500 ms, and 277 more, or 13850 ms, bring the renewal
    // at 14350.
    g().music.musictimer = 10;
    runTicks(9);
    EXPECT_TRUE(music().empty());
    runTicks(1);
    EXPECT_EQ(music().back(), "500 1 play once");
    runTicks(277);
    EXPECT_EQ(music().back(), "14350 1 play once");
    EXPECT_EQ(soundsWith("load madsong").size(), 1u);  // the second segment is a rewind
}

TEST_F(MusicTest, APausedLevelStartsItsSegmentQuietly) {
    playLevel(1);
    g().menu.paused = 1;
    g().music.musictimer = 1;
    // A pause lowers the volume to -1500 but does not hold back the segment; the next setmusic
    // without a pause is at full volume again.
    g().Timer1_Timer();  // the countdown runs while paused
    EXPECT_EQ(music().back(), "0 1 play once");
    EXPECT_EQ(soundsWith("1 volume").back(), "0 1 volume -1500");
    g().menu.paused = 0;
    g().setmusic();
    EXPECT_EQ(soundsWith("1 volume").back(), "0 1 volume 0");
}

TEST_F(MusicTest, AnOpenMenuDefersTheSegmentTickByTick) {
    playLevel(1);
    g().menu.menustate = 1;
    g().music.musictimer = 1;
    g().Timer1_Timer();
    // The countdown ran out, but with the menu open the timer is put back to 1, so the start is
    // tried again on the next tick.
    EXPECT_EQ(g().music.musictimer, 1);
    EXPECT_EQ(g().music.lastsong, 1);
    EXPECT_TRUE(music().empty());
    g().menu.menuitem = 2;  // an item reached: the countdown stands still
    g().Timer1_Timer();
    EXPECT_EQ(g().music.musictimer, 1);
}

TEST_F(MusicTest, NothingOutsideALevelOrAfterTheLast) {
    g().setmusic();
    EXPECT_EQ(g().music.musictimer, 0);
    EXPECT_EQ(g().music.song, 0);
    playLevel(11);
    // Outside a level setmusic changes nothing, and after the last level the timer stays at -1
    // through the ticks instead of counting on.
    g().music.musictimer = -1;
    for (int i = 0; i < 5; ++i) g().Timer1_Timer();
    EXPECT_EQ(g().music.musictimer, -1);
    EXPECT_TRUE(music().empty());
}

}  // namespace
}  // namespace ombrisa_test
