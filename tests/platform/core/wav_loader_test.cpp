#include "platform/core/wav_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/api/sound.h"
#include "platform/core/wav_cache.h"
#include "tests/platform/sound_test_files.h"

using namespace platform;
using platform::testing::SoundFolder;

namespace {

double rms(const std::vector<std::int16_t>& stereo, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t f = from; f < to; ++f) sum += std::pow(stereo[2 * f] / 32768.0, 2);
    return std::sqrt(sum / static_cast<double>(to - from));
}

std::function<double(int, int)> sine(double hz, int rate) {
    return [=](int i, int) { return 0.5 * std::sin(2 * std::numbers::pi * hz * i / rate); };
}

}  // namespace

TEST(WavLoader, EverySampleSizeAndChannelCountBecomesStereo16Bit) {
    SoundFolder folder("wav_loader_formats");
    struct Case {
        int format;
        int channels;
    };
    for (const Case c :
         {Case{SF_FORMAT_PCM_U8, 1}, Case{SF_FORMAT_PCM_U8, 2}, Case{SF_FORMAT_PCM_16, 1},
          Case{SF_FORMAT_PCM_16, 2}, Case{SF_FORMAT_PCM_24, 1}, Case{SF_FORMAT_PCM_24, 2}}) {
        const auto path = folder.write(
            "f.wav", 100, [](int, int ch) { return ch == 0 ? 0.5 : -0.25; }, c.channels,
            kBufferRate, SF_FORMAT_WAV | c.format);
        const DecodedSound sound = loadWav(path);
        ASSERT_EQ(sound.frames(), 100u) << c.format << " " << c.channels;
        EXPECT_EQ(sound.fileRate, kBufferRate);
        EXPECT_EQ(sound.samples[0], 16384);
        EXPECT_EQ(sound.samples[1], c.channels == 1 ? 16384 : -8192);
    }
}

TEST(WavLoader, OtherRatesAreConvertedKeepingTheToneAndDroppingWhatWouldAlias) {
    SoundFolder folder("wav_loader_rates");
    for (int rate : {8000, 11025, 44056, 44100, 48000}) {
        const DecodedSound tone =
            loadWav(folder.write("tone.wav", rate, sine(1000, rate), 1, rate));
        EXPECT_EQ(tone.fileRate, rate);
        ASSERT_EQ(tone.frames(), static_cast<std::size_t>(kBufferRate)) << rate;
        EXPECT_NEAR(rms(tone.samples, 2000, 20000), 0.5 / std::sqrt(2.0), 0.005) << rate;
    }
    // 15 kHz cannot exist at 22050 Hz; a naive conversion would fold it to 7 kHz.
    const DecodedSound high =
        loadWav(folder.write("high.wav", 44100, sine(15000, 44100), 1, 44100));
    EXPECT_LT(rms(high.samples, 2000, 20000), 0.001);
}

TEST(WavLoader, BadFilesAreErrorsNamingThePath) {
    SoundFolder folder("wav_loader_errors");
    const std::string good = folder.writeLevel("good.wav", 0.5, 2000);
    const auto bytes = std::filesystem::file_size(good);
    auto cutCopy = [&](const std::string& name, std::uintmax_t size) {
        const std::string path = folder.path(name);
        std::filesystem::copy_file(good, path);
        std::filesystem::resize_file(path, size);
        return path;
    };
    std::ofstream(folder.path("text.wav")) << "this is not a sound\n";
    folder.write(
        "sound.aiff", 100, [](int, int) { return 0.1; }, 2, kBufferRate,
        SF_FORMAT_AIFF | SF_FORMAT_PCM_16);

    for (const std::string& path :
         {folder.path("missing.wav"), folder.path("text.wav"), folder.path("sound.aiff"),
          cutCopy("truncated.wav", bytes - 1000), cutCopy("header-only.wav", 44),
          cutCopy("empty.wav", 0)}) {
        try {
            loadWav(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(WavCache, FailuresAreNotRememberedSoARepairedFileLoads) {
    SoundFolder folder("wav_cache_retry");
    WavCache cache;
    const std::string path = folder.path("later.wav");
    EXPECT_THROW(cache.load(path), SoundError);
    folder.writeLevel("later.wav", 0.5);
    EXPECT_EQ(cache.load(path)->frames(), 1000u);
    EXPECT_EQ(cache.load(path), cache.load(path));  // the same decoded samples, shared
}
