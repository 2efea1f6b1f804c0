#include "platform/real/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/core/mixer_sound_device.h"
#include "tests/platform/sound_test_files.h"

using namespace platform;
using platform::testing::SoundFolder;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::vector<std::int16_t> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> samples(std::filesystem::file_size(path) / sizeof(std::int16_t));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    return samples;
}

}  // namespace

TEST(SdlAudioOutput, AnUnknownDriverIsAnErrorNamingIt) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Mixer mixer;
    try {
        SdlAudioOutput output(mixer);
        ADD_FAILURE() << "opened a device through an unknown driver";
    } catch (const SoundError& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-driver"), std::string::npos) << e.what();
    }
}

TEST(SdlAudioOutput, OpensWithSmallBlocksAndCanBeOpenedAgain) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Mixer mixer;
    for (int round = 0; round < 2; ++round) {
        SdlAudioOutput output(mixer);
        EXPECT_EQ(output.driverName(), "dummy");
        EXPECT_LE(output.deviceFrames(), 512);
    }
    EXPECT_THROW(SdlAudioOutput(mixer, 0), SoundError);
}

// The end-to-end tests listen through SDL's disk driver: a playing buffer
// must reach its file as 16-bit stereo.
TEST(SdlAudioOutput, ThePlayingMixReachesTheDiskDriversFile) {
    SoundFolder folder("sdl_audio_output_test");
    const std::string outputFile = folder.path("out.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", outputFile);
    ScopedEnv pace("SDL_DISKAUDIODELAY", "0");  // write as fast as it can

    Mixer mixer;
    MixerSoundDevice device(mixer);
    auto buffer = device.createBufferFromFile(folder.writeLevel("level.wav", 0.5));
    buffer->setPan(-10000);
    buffer->play(true);
    {
        SdlAudioOutput output(mixer, 256);
        // Wait for 8 KiB written after the device started, whatever came before.
        const auto wanted = std::filesystem::file_size(outputFile) + 8192;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline &&
               std::filesystem::file_size(outputFile) < wanted) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // SDL writes silence until the device is unpaused; from the first
    // sound on, every frame is the buffer: left whole, right 100 dB down.
    const auto samples = readSamples(outputFile);
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) first += 2;
    ASSERT_LT(first + 2048, samples.size());
    for (std::size_t i = first; i < samples.size(); i += 2) {
        ASSERT_EQ(samples[i], 16384) << i;
        ASSERT_EQ(samples[i + 1], 0) << i;
    }
}
