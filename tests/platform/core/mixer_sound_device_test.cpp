/*
 * Plays generated WAV files through sound buffers and checks the exact samples and positions that
 * come out. A MixerSoundDevice makes each buffer from a file, the buffer feeds the Mixer, and
 * renderOffline pulls frames from that Mixer, so playback advances only when a test renders. A
 * constant level exposes gains, while a ramp shows which frame was heard. Changes of volume or pan
 * reach their final gain over one block, so tests of settled levels render a block first.
 */
#include "platform/core/mixer_sound_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/platform/sound_test_files.h"

using namespace platform;
using platform::testing::renderOffline;
using platform::testing::SoundFolder;

namespace {

// Buffers count positions and lengths in bytes, four to a stereo frame of 16-bit samples: frame
// 100 is byte 400.
constexpr long kBytesPerFrame = 4;

// The device refers to the mixer, so the mixer is declared first and destroyed last. Buffers are
// locals of the tests and are gone before either.
class SoundDeviceTest : public ::testing::Test {
  protected:
    SoundFolder folder{"mixer_sound_device_test"};
    Mixer mixer;
    MixerSoundDevice device{mixer};

    // Frame n of the ramp holds n / 2048, which rampFrame turns back into n.
    std::unique_ptr<SoundBuffer> rampBuffer(int frames = 1000) {
        return device.createBufferFromFile(folder.writeRamp("ramp.wav", frames));
    }
    std::unique_ptr<SoundBuffer> levelBuffer(double level = 0.5) {
        return device.createBufferFromFile(folder.writeLevel("level.wav", level));
    }
    // Which frame of the ramp a rendered value came from.
    static long rampFrame(float value) { return std::lround(value * 2048.0); }
};

}  // namespace

// Volume -600 gives 10^-0.3, about 0.501, so the level 0.5 comes out near 0.2506.
TEST_F(SoundDeviceTest, VolumeScalesByTenToTheVolumeOverTwoThousand) {
    auto buffer = levelBuffer(0.5);
    buffer->play(true);
    for (int volume : {0, -600, -2700, -10000}) {
        buffer->setVolume(volume);
        renderOffline(mixer, Mixer::kBlockFrames);  // past the glide to the new volume
        const auto out = renderOffline(mixer, 10);
        const double expected = 0.5 * std::pow(10.0, volume / 2000.0);
        // The tolerance shrinks with the expected value. At -10000 only 0.000005 is left, and a
        // fixed tolerance would accept plain silence there.
        EXPECT_NEAR(out[0], expected, expected * 1e-5) << volume;
        EXPECT_NEAR(out[1], expected, expected * 1e-5) << volume;
    }
    // This local hides the fixture's device. The remaining 0.000005 times 32767 is about 0.16,
    // less than one 16-bit step.
    std::vector<std::int16_t> device(2);
    mixer.renderInt16(device.data(), 1);
    EXPECT_EQ(device[0], 0);  // -10000 is silence at the device
}

// A negative pan turns down the right channel, a positive one the left; the other side keeps its
// full level.
TEST_F(SoundDeviceTest, PanAttenuatesOnlyTheOppositeChannel) {
    struct Case {
        int pan;
        double left, right;
    };
    // Pan uses the volume's scale: 7000 / 2000 = 3.5, a factor of about 0.0003.
    const double down70dB = std::pow(10.0, -3.5);
    auto buffer = levelBuffer(0.5);
    buffer->play(true);
    for (const Case c : {Case{-7000, 1.0, down70dB}, Case{7000, down70dB, 1.0},
                         Case{-10000, 1.0, 1e-5}, Case{0, 1.0, 1.0}}) {
        buffer->setPan(c.pan);
        renderOffline(mixer, Mixer::kBlockFrames);
        const auto out = renderOffline(mixer, 1);
        EXPECT_NEAR(out[0], 0.5 * c.left, 0.5 * c.left * 1e-5) << c.pan;
        EXPECT_NEAR(out[1], 0.5 * c.right, 0.5 * c.right * 1e-5) << c.pan;
    }
}

TEST_F(SoundDeviceTest, PlayOnAPlayingBufferDoesNotRestartIt) {
    auto buffer = rampBuffer();
    buffer->play(false);
    renderOffline(mixer, 100);
    buffer->play(false);
    // The mixer runs at the file's own rate here, so 100 rendered frames move the position by
    // exactly 100 frames.
    EXPECT_EQ(buffer->currentPosition(), 100 * kBytesPerFrame);
    EXPECT_EQ(rampFrame(renderOffline(mixer, 1)[0]), 100);
}

TEST_F(SoundDeviceTest, StopKeepsThePositionAndPlayResumesThere) {
    auto buffer = rampBuffer();
    buffer->play(false);
    renderOffline(mixer, 100);
    buffer->stop();
    EXPECT_FALSE(buffer->isPlaying());
    // Rendering while stopped yields silence and must not move the position, which is checked
    // next.
    EXPECT_EQ(renderOffline(mixer, 50)[0], 0.0f);
    EXPECT_EQ(buffer->currentPosition(), 100 * kBytesPerFrame);
    buffer->play(false);
    EXPECT_EQ(rampFrame(renderOffline(mixer, 1)[0]), 100);
}

TEST_F(SoundDeviceTest, FinishedOneShotStopsAndRestartsFromTheBeginning) {
    auto buffer = rampBuffer(1000);
    buffer->play(false);
    // 200 frames more than the sound has, to see both its last frame and what follows.
    const auto out = renderOffline(mixer, 1200);
    EXPECT_EQ(rampFrame(out[2 * 999]), 999);
    EXPECT_EQ(out[2 * 1000], 0.0f);
    // A wrap would also give 0 at output frame 1000, because the ramp starts at 0. The stopped
    // state and the rewound position show that the sound ended; a loop would stand at frame 200.
    EXPECT_FALSE(buffer->isPlaying());
    EXPECT_EQ(buffer->currentPosition(), 0);
    buffer->play(false);
    EXPECT_EQ(rampFrame(renderOffline(mixer, 1)[0]), 0);
}

TEST_F(SoundDeviceTest, LoopWrapsToTheStartAndKeepsPlaying) {
    auto buffer = rampBuffer(1000);
    buffer->play(true);
    const auto out = renderOffline(mixer, 1500);
    EXPECT_EQ(rampFrame(out[2 * 999]), 999);
    EXPECT_EQ(rampFrame(out[2 * 1000]), 0);
    EXPECT_TRUE(buffer->isPlaying());
    // 1500 rendered frames less one pass of 1000 leave 500.
    EXPECT_EQ(buffer->currentPosition(), 500 * kBytesPerFrame);
}

TEST_F(SoundDeviceTest, ReleasedBufferFallsSilentAtOnce) {
    auto buffer = levelBuffer();
    buffer->play(true);
    EXPECT_NE(renderOffline(mixer, 1)[0], 0.0f);
    // Destroying the buffer also takes its source out of the mixer, with no fade: the very next
    // sample must be exactly 0.
    buffer.reset();
    for (float sample : renderOffline(mixer, 300)) ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(mixer.sourceCount(), 0u);
}

TEST_F(SoundDeviceTest, FrequencyResamplesAndZeroRestoresTheFilesRate) {
    auto buffer = rampBuffer();
    EXPECT_EQ(buffer->frequency(), 22050);
    // Twice the file's rate steps two frames per output frame, so output 9 is frame 18 and ten
    // outputs end at frame 20.
    buffer->setFrequency(44100);
    buffer->play(false);
    const auto faster = renderOffline(mixer, 10);
    EXPECT_EQ(rampFrame(faster[2 * 9]), 18);
    EXPECT_EQ(buffer->currentPosition(), 20 * kBytesPerFrame);

    // Back to frame 0, so that the half-frame steps at 11025 Hz put output 3 at frame 1.5.
    buffer->setCurrentPosition(0);
    buffer->setFrequency(11025);
    const auto slower = renderOffline(mixer, 4);
    EXPECT_NEAR(slower[2 * 3] * 2048.0, 1.5, 1e-4);  // halfway between frames 1 and 2

    buffer->setFrequency(0);
    EXPECT_EQ(buffer->frequency(), 22050);
}

TEST_F(SoundDeviceTest, ResampledLoopInterpolatesAcrossItsWrap) {
    auto buffer = rampBuffer(100);
    buffer->setFrequency(33075);  // 1.5 frames of the sound per output frame
    buffer->play(true);
    const auto out = renderOffline(mixer, 300);
    for (int k = 0; k < 300; ++k) {
        const double at = std::fmod(k * 1.5, 100.0);
        const int i = static_cast<int>(at);
        const double expected = i + (((i + 1) % 100) - i) * (at - i);
        ASSERT_NEAR(out[2 * k] * 2048.0, expected, 1e-3) << k;
    }
    EXPECT_TRUE(buffer->isPlaying());
}

TEST_F(SoundDeviceTest, ResampledOneShotEndsAndRewinds) {
    auto buffer = rampBuffer(100);
    // Half speed stretches 100 frames over 200 outputs: output 197 lies at frame 98.5, and output
    // 200 is the first past the end.
    buffer->setFrequency(11025);
    buffer->play(false);
    const auto out = renderOffline(mixer, 250);
    EXPECT_NEAR(out[2 * 197] * 2048.0, 98.5, 1e-3);
    EXPECT_NEAR(out[2 * 199] * 2048.0, 99 * 0.5, 1e-3);  // fading toward silence past the end
    EXPECT_EQ(out[2 * 200], 0.0f);
    EXPECT_FALSE(buffer->isPlaying());
    EXPECT_EQ(buffer->currentPosition(), 0);
}

TEST_F(SoundDeviceTest, AMixerAtAnotherRatePlaysBuffersAtTheirOwnSpeed) {
    // Twice the file's rate, so each output frame advances the sound by half a frame and 20
    // outputs use up 10.
    Mixer fast(44100);
    MixerSoundDevice fastDevice(fast);
    auto buffer = fastDevice.createBufferFromFile(folder.writeRamp("ramp44.wav"));
    buffer->play(false);
    const auto out = renderOffline(fast, 20);
    EXPECT_NEAR(out[2 * 3] * 2048.0, 1.5, 1e-4);
    EXPECT_EQ(buffer->currentPosition(), 10 * kBytesPerFrame);  // still in 22050 Hz frames
}

TEST_F(SoundDeviceTest, OutOfRangeSettingsThrowAndChangeNothing) {
    auto buffer = rampBuffer(1000);
    // None of these is a default, so a setter that stored or reset its value before throwing would
    // show in the checks below.
    buffer->setVolume(-600);
    buffer->setPan(-300);
    buffer->setFrequency(30000);
    buffer->setCurrentPosition(400);
    EXPECT_THROW(buffer->setVolume(100), SoundError);
    EXPECT_THROW(buffer->setVolume(-10001), SoundError);
    EXPECT_THROW(buffer->setPan(10001), SoundError);
    EXPECT_THROW(buffer->setFrequency(99), SoundError);
    EXPECT_THROW(buffer->setFrequency(200001), SoundError);
    // A whole frame before the start, so it is the sign that is refused and not a position inside
    // a frame.
    EXPECT_THROW(buffer->setCurrentPosition(-4), SoundError);
    EXPECT_THROW(buffer->setCurrentPosition(1001 * kBytesPerFrame), SoundError);
    EXPECT_EQ(buffer->volume(), -600);
    EXPECT_EQ(buffer->pan(), -300);
    EXPECT_EQ(buffer->frequency(), 30000);
    EXPECT_EQ(buffer->currentPosition(), 400);
    EXPECT_EQ(buffer->lengthBytes(), 1000 * kBytesPerFrame);
}

TEST_F(SoundDeviceTest, SecondLoadComesFromTheCacheAsAFreshBuffer) {
    const std::string path = folder.writeRamp("cached.wav");
    auto first = device.createBufferFromFile(path);
    std::filesystem::remove(path);  // a second read of the disk would now fail
    auto second = device.createBufferFromFile(path);
    EXPECT_EQ(device.cache().size(), 1u);

    // Only the first buffer is played and turned down. The second shares the cached sound but must
    // keep its own volume, position and playing state.
    first->play(true);
    first->setVolume(-600);
    renderOffline(mixer, 10);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(second->volume(), 0);
    EXPECT_EQ(second->currentPosition(), 0);
}

// The sum is 40 * -0.99 = -39.6. It must stay at the negative limit, which is -32767 and not
// -32768, since full scale is the same both ways.
TEST_F(SoundDeviceTest, ManyLoudBuffersClipWithoutWrapping) {
    std::vector<std::unique_ptr<SoundBuffer>> buffers;
    const std::string path = folder.writeLevel("loud.wav", -0.99);
    for (int i = 0; i < 40; ++i) {
        buffers.push_back(device.createBufferFromFile(path));
        buffers.back()->play(true);
    }
    std::vector<std::int16_t> out(2 * 500);
    mixer.renderInt16(out.data(), 500);
    for (std::int16_t sample : out) ASSERT_EQ(sample, -32767);
}
