// The MP3 preview players on fixture files made with lame, listened to by
// rendering the mixer offline.
#include "platform/core/mp3_preview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/api/sound.h"
#include "platform/core/mixer_sound_device.h"
#include "platform/core/mp3_feed.h"
#include "temp_folder.h"
#include "thezorvel/engine/preview_channels.h"

using namespace platform;

namespace {

const std::string kTone = ZORVEL_FIXTURES "/tone.mp3";  // 2 s of 440 Hz at half scale
constexpr int kRate = kBufferRate;

struct Levels {
    double left = 0;
    double right = 0;
};

// The RMS of each side over `frames` rendered frames.
Levels render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(2 * frames);
    mixer.render(out.data(), frames);
    Levels sum;
    for (std::size_t i = 0; i < frames; ++i) {
        sum.left += out[2 * i] * out[2 * i];
        sum.right += out[2 * i + 1] * out[2 * i + 1];
    }
    return {std::sqrt(sum.left / frames), std::sqrt(sum.right / frames)};
}

double dB(double ratio) {
    return 20 * std::log10(ratio);
}

}  // namespace

TEST(Mp3Preview, DecodesAGeneratedFileAtTheMixersRate) {
    Mixer mixer;
    Mp3Preview preview(mixer, kTone);
    EXPECT_NEAR(preview.stopTime(), 2.0, 1.0 / kRate);
    EXPECT_EQ(preview.currentPosition(), 0);
    EXPECT_FALSE(preview.isRunning());
    EXPECT_LT(render(mixer, 2205).left, 1e-6) << "silent until it runs";

    preview.run();
    render(mixer, kRate / 4);
    const Levels playing = render(mixer, kRate / 2 - kRate / 4);
    // A half-scale sine has an RMS of 0.5 / sqrt 2 (less half a dB of coding
    // loss), on both sides of a mono file.
    EXPECT_NEAR(playing.left, 0.3536, 0.025);
    EXPECT_NEAR(playing.right, playing.left, 1e-4);
    EXPECT_NEAR(preview.currentPosition(), 0.5, 1e-9);

    preview.stop();
    render(mixer, 1000);
    EXPECT_NEAR(preview.currentPosition(), 0.5, 1e-9) << "stop keeps the position";
}

TEST(Mp3Preview, AnythingButMp3AudioIsRefusedCleanly) {
    Mixer mixer;
    zorvel_test::TempFolder folder;
    for (const std::string& path :
         {std::string(ZORVEL_FIXTURES "/not_mp3.mp3"), folder.write("empty.mp3"),
          folder.write("text.mp3", "ID3 but nothing else, honestly"), folder.file("gone.mp3")}) {
        EXPECT_THROW(Mp3Preview(mixer, path), SoundError) << path;
        EXPECT_THROW(Mp3Preview(mixer, path, PreviewFeeding::worker), SoundError) << path;
        EXPECT_THROW(Mp3Decoder(path, kRate), SoundError) << path;
    }
    EXPECT_EQ(mixer.sourceCount(), 0u);
    MixerSoundDevice device(mixer);
    EXPECT_THROW(device.openPreview(ZORVEL_FIXTURES "/not_mp3.mp3", 0), SoundError);
}

TEST(Mp3Preview, VolumeAndBalanceAreHundredthsOfADecibel) {
    Mixer mixer;
    Mp3Preview preview(mixer, kTone);
    preview.run();
    render(mixer, 4410);
    const Levels full = render(mixer, 4410);
    preview.setVolume(-2000);
    render(mixer, 256);  // the change glides over one block
    const Levels quieter = render(mixer, 4410);
    EXPECT_NEAR(dB(quieter.left / full.left), -20, 0.2);
    preview.setVolume(0);
    preview.setBalance(1000);  // right of centre: the left side loses 10 dB
    render(mixer, 256);
    const Levels right = render(mixer, 4410);
    EXPECT_NEAR(dB(right.left / full.left), -10, 0.2);
    EXPECT_NEAR(dB(right.right / full.right), 0, 0.2);
    EXPECT_THROW(preview.setVolume(1), SoundError);
    EXPECT_THROW(preview.setBalance(-10001), SoundError);
}

TEST(Mp3Preview, TheEndFallsSilentUntilThePositionGoesBack) {
    Mixer mixer;
    Mp3Preview preview(mixer, kTone);
    preview.run();
    render(mixer, 2 * kRate + 500);
    EXPECT_DOUBLE_EQ(preview.currentPosition(), preview.stopTime());
    EXPECT_TRUE(preview.isRunning());
    EXPECT_LT(render(mixer, 1000).left, 1e-6);
    preview.setCurrentPosition(0);
    EXPECT_GT(render(mixer, 1000).left, 0.3);
    preview.setCurrentPosition(1.5);
    EXPECT_NEAR(preview.currentPosition(), 1.5, 1e-9);
    preview.setCurrentPosition(99);
    EXPECT_DOUBLE_EQ(preview.currentPosition(), preview.stopTime());
}

TEST(Mp3Preview, RateChangesThePace) {
    Mixer mixer;
    Mp3Preview preview(mixer, kTone);
    preview.setRate(2.0);
    preview.run();
    render(mixer, kRate / 2);
    EXPECT_NEAR(preview.currentPosition(), 1.0, 1e-6);
    EXPECT_GT(render(mixer, 2205).left, 0.3) << "still the tone, an octave up";
    EXPECT_NEAR(preview.currentPosition(), 1.2, 1e-6);
    preview.setRate(1.0);
    render(mixer, 2205);
    EXPECT_NEAR(preview.currentPosition(), 1.3, 1e-6);
    EXPECT_THROW(preview.setRate(0), SoundError);
}

TEST(Mp3Preview, ALoopingPreviewRestartsWithinOneTickOfItsEnd) {
    Mixer mixer;
    MixerSoundDevice device(mixer);
    zorvel_test::TempFolder folder;
    thezorvel::PreviewChannels previews(device, folder.path());
    ASSERT_TRUE(previews.mp3open(0, kTone, 100));
    // The 10 ms timer: 220 or 221 frames of sound between two checks.
    std::vector<float> out(2 * 221);
    long long rendered = 0;
    long long restartedAt = -1;
    for (int tick = 1; tick <= 250 && restartedAt < 0; ++tick) {
        const long long until = tick * static_cast<long long>(kRate) / 100;
        mixer.render(out.data(), static_cast<std::size_t>(until - rendered));
        rendered = until;
        previews.mp3loopcheck(0);
        if (previews.player(0)->currentPosition() == 0) restartedAt = rendered;
    }
    const long long end = static_cast<long long>(std::llround(2.0 * kRate));
    ASSERT_GE(restartedAt, end);
    EXPECT_LE(restartedAt - end, kRate / 100 + 1);
    EXPECT_TRUE(previews.player(0)->isRunning());
}

namespace {

// What a preview plays from `from` seconds until `until` seconds (its end
// when negative), frame by frame. A preview fed by its worker may fall
// silent for a pass while the worker catches up; such passes add nothing,
// since its position waits too.
std::vector<float> playedFrames(Mixer& mixer, Mp3Preview& preview, double from, double until) {
    preview.setCurrentPosition(from);
    const double rate = mixer.rate();
    const long long end = std::llround((until < 0 ? preview.stopTime() : until) * rate);
    std::vector<float> played;
    std::vector<float> out(2 * Mixer::kBlockFrames);
    long long at = std::llround(from * rate);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (at < end && std::chrono::steady_clock::now() < deadline) {
        const auto frames = static_cast<std::size_t>(std::min<long long>(end - at, 256));
        mixer.render(out.data(), frames);
        const long long now = std::llround(preview.currentPosition() * rate);
        played.insert(played.end(), out.begin(), out.begin() + 2 * (now - at));
        if (now == at) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        at = now;
    }
    return played;
}

}  // namespace

TEST(Mp3Preview, AWorkerFeedsTheSameFramesAsTheMixerWouldAcrossSeeks) {
    Mixer byMixer;
    Mixer byWorker;
    Mp3Preview fed(byMixer, kTone, PreviewFeeding::mixer);
    Mp3Preview ahead(byWorker, kTone, PreviewFeeding::worker);
    fed.run();
    ahead.run();
    // Over the feed's whole ring and round it again after a seek back, then a
    // seek into the middle of what was decoded ahead.
    for (const auto& [from, until] : {std::pair{0.0, 1.5}, {0.25, -1.0}, {1.0, 1.2}, {0.5, 0.7}}) {
        const std::vector<float> expected = playedFrames(byMixer, fed, from, until);
        const std::vector<float> played = playedFrames(byWorker, ahead, from, until);
        ASSERT_EQ(played.size(), expected.size()) << from;
        // The decoders may differ by rounding after a seek; a frame lost,
        // repeated or misplaced would differ by a step of the tone (0.06).
        float worst = 0;
        for (std::size_t i = 0; i < played.size(); ++i)
            worst = std::max(worst, std::abs(played[i] - expected[i]));
        EXPECT_LT(worst, 1e-3) << "from " << from;
    }
    EXPECT_DOUBLE_EQ(ahead.stopTime(), fed.stopTime());
}

TEST(Mp3Preview, AWorkerFedPreviewEndsExactlyAndStartsAgainWhenRewound) {
    Mixer mixer;
    Mp3Preview preview(mixer, kTone, PreviewFeeding::worker);
    preview.setRate(2.0);
    preview.run();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (preview.currentPosition() < preview.stopTime() &&
           std::chrono::steady_clock::now() < deadline) {
        render(mixer, 256);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_DOUBLE_EQ(preview.currentPosition(), 2.0) << "the exact end, at twice the pace";
    EXPECT_DOUBLE_EQ(preview.stopTime(), 2.0);
    EXPECT_LT(render(mixer, 1000).left, 1e-6) << "silent at its end";
    preview.setRate(1.0);
    EXPECT_EQ(playedFrames(mixer, preview, 0, 0.5).size(), 2u * kRate / 2);
}

TEST(Mp3Preview, WorkerFedPreviewsCloseAtOnceWhateverTheirWorkerIsDoing) {
    Mixer mixer;
    for (int i = 0; i < 20; ++i) {
        Mp3Preview preview(mixer, kTone, PreviewFeeding::worker);
        if (i % 2) preview.setCurrentPosition(1.0);
    }
    EXPECT_EQ(mixer.sourceCount(), 0u);
}

// Every seek counts one up in a 16-bit epoch (0 stands for "no end yet"), and
// a looping preview seeks every time it comes round, so the count wraps in a
// long session. Before and after the wrap each seek must play again: whether
// or not the file had been played to its end (an end mark of an old epoch
// must not end the seek that comes round to that epoch again).
TEST(Mp3Feed, EverySeekPlaysAgainPastTheWrapOfTheSeekCount) {
    constexpr int kSeeks = 65536 + 10;
    constexpr std::size_t kPiece = 64;
    for (const bool endReachedFirst : {false, true}) {
        Mp3Feed feed(std::make_unique<Mp3Decoder>(kTone, kRate), 8192);
        std::vector<float> out(2 * Mp3Feed::kChunkFrames);
        if (endReachedFirst) {
            while (feed.fill()) feed.read(out.data(), Mp3Feed::kChunkFrames);
            ASSERT_TRUE(feed.finished());
        }
        for (int i = 1; i <= kSeeks; ++i) {
            feed.seek(0);
            ASSERT_TRUE(feed.fill(kPiece))
                << "seek " << i << ", end reached first " << endReachedFirst;
            ASSERT_GT(feed.read(out.data(), kPiece), 0u) << "seek " << i;
            ASSERT_FALSE(feed.finished()) << "seek " << i;
        }
    }
}
