/*
 * Checks how the mixer sums, clips and glides its sources, and that sources can come and go during
 * rendering. Sources of constant level make each expected sum simple arithmetic. The mixer works
 * on the caller's own source objects, so tests remove them before they are destroyed.
 */
#include "platform/core/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/api/sound.h"
#include "tests/platform/sound_test_files.h"

using namespace platform;
using platform::testing::renderOffline;

namespace {

// Its render ignores volume and pan, so any change of level heard in these tests is applied by the
// mixer.
class LevelSource final : public MixerSource {
  public:
    explicit LevelSource(float left, float right) : left_(left), right_(right) {}
    // Fills interleaved left and right samples and always reports the full count, so the source
    // never ends.
    std::size_t render(float* stereo, std::size_t frames) noexcept override {
        for (std::size_t i = 0; i < frames; ++i) {
            stereo[2 * i] = left_;
            stereo[2 * i + 1] = right_;
        }
        return frames;
    }

  private:
    float left_, right_;
};

}  // namespace

TEST(Mixer, ManyLoudSourcesSaturateInsteadOfWrapping) {
    Mixer mixer;
    std::vector<std::unique_ptr<LevelSource>> sources;
    for (int i = 0; i < 50; ++i) {
        // Each source has its own allocation, so its address stays valid for the mixer when the
        // vector grows.
        sources.push_back(std::make_unique<LevelSource>(0.9f, -0.9f));
        mixer.addSource(*sources.back());
    }
    const auto mixed = renderOffline(mixer, 300);
    // The sum is 50 * 0.9 = 45, and the float output is already clipped to exactly 1.
    EXPECT_EQ(mixed.front(), 1.0f);
    EXPECT_EQ(mixed[1], -1.0f);

    std::vector<std::int16_t> device(2 * 300);
    mixer.renderInt16(device.data(), 300);
    for (std::size_t i = 0; i < device.size(); i += 2) {
        ASSERT_EQ(device[i], 32767);
        ASSERT_EQ(device[i + 1], -32767);
    }
    for (auto& s : sources) mixer.removeSource(*s);
}

// Adding twice must give 0.25 and not 0.5, and removing a source that is already out does nothing.
TEST(Mixer, AddingTwiceAddsOnceAndRemovedSourcesFallSilent) {
    Mixer mixer;
    LevelSource source(0.25f, 0.25f);
    mixer.addSource(source);
    mixer.addSource(source);
    EXPECT_EQ(mixer.sourceCount(), 1u);
    EXPECT_FLOAT_EQ(renderOffline(mixer, 1)[0], 0.25f);
    mixer.removeSource(source);
    mixer.removeSource(source);
    EXPECT_EQ(renderOffline(mixer, 1)[0], 0.0f);
}

TEST(Mixer, VolumeChangeWhileSoundingGlidesOverOneBlock) {
    Mixer mixer;
    LevelSource source(1.0f, 1.0f);
    mixer.addSource(source);
    // Gets the source sounding at full level first, so that the change below has a level to glide
    // from.
    renderOffline(mixer, Mixer::kBlockFrames);
    source.setVolume(-2000);  // gain 0.1
    const auto glide = renderOffline(mixer, Mixer::kBlockFrames);
    EXPECT_GT(glide[0], 0.9f);  // no jump at the change: that would click
    // The last frame of the block has already arrived at the new gain.
    EXPECT_NEAR(glide[2 * (Mixer::kBlockFrames - 1)], 0.1f, 1e-6);
    const auto settled = renderOffline(mixer, Mixer::kBlockFrames);
    EXPECT_NEAR(settled[0], 0.1f, 1e-6);
    mixer.removeSource(source);
}

TEST(Mixer, OutOfRangeVolumeAndPanThrowAndChangeNothing) {
    LevelSource source(0, 0);
    source.setVolume(-600);
    source.setPan(300);
    EXPECT_THROW(source.setVolume(1), SoundError);
    EXPECT_THROW(source.setVolume(-10001), SoundError);
    EXPECT_THROW(source.setPan(10001), SoundError);
    EXPECT_THROW(source.setPan(-10001), SoundError);
    EXPECT_EQ(source.volume(), -600);
    EXPECT_EQ(source.pan(), 300);
}

// The audio thread renders while another thread adds, removes and adjusts
// sources; every removal must be safe at once (run under a sanitizer to see
// the full benefit).
TEST(Mixer, SourcesComeAndGoWhileRendering) {
    Mixer mixer;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> block(2 * 64);
        while (!done.load()) mixer.render(block.data(), 64);
    });
    for (int round = 0; round < 2000; ++round) {
        // The source lives for one round only and is destroyed right after removeSource returns.
        // That call must therefore not return while the audio thread can still touch the source.
        LevelSource source(0.5f, 0.5f);
        mixer.addSource(source);
        source.setPan(round % 2 ? 5000 : -5000);
        mixer.removeSource(source);
    }
    // The flag must be set before the join, or the audio thread would render forever.
    done = true;
    audio.join();
    EXPECT_EQ(mixer.sourceCount(), 0u);
}

TEST(Mixer, GrowsBeyondItsFirstReservation) {
    Mixer mixer;
    std::vector<std::unique_ptr<LevelSource>> sources;
    for (int i = 0; i < 300; ++i) {
        sources.push_back(std::make_unique<LevelSource>(0.001f, 0.0f));
        mixer.addSource(*sources.back());
    }
    // 300 * 0.001 = 0.3. A single lost source would give 0.299, well outside the tolerance.
    EXPECT_NEAR(renderOffline(mixer, 1)[0], 0.3f, 1e-4);
    for (auto& s : sources) mixer.removeSource(*s);
}
