/*
 * Writes sound files into a folder for each test, loads them, and compares the decoded 16-bit
 * stereo samples, frame count and file rate with values worked out by hand. Ordinary files come
 * from SoundFolder; headers it would not write come from handMadeWav. Loading is expected to end
 * in one of two ways, a decoded sound or a SoundError whose message holds the path. The last test
 * goes through the cache instead, to see what it keeps after a failure and after a success.
 */
#include "platform/core/wav_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>

#include "platform/api/sound.h"
#include "platform/core/wav_cache.h"
#include "tests/platform/sound_test_files.h"

using namespace platform;
using platform::testing::SoundFolder;

namespace {

// Measures the left channel alone, over frames from up to but not including to, with full scale
// taken as 1. The range must hold at least one frame, as the sum is divided by its length.
double rms(const std::vector<std::int16_t>& stereo, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t f = from; f < to; ++f) sum += std::pow(stereo[2 * f] / 32768.0, 2);
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The signal peaks at 0.5, so its root mean square is 0.5 / sqrt(2), about 0.354. The channel
// argument is ignored.
std::function<double(int, int)> sine(double hz, int rate) {
    return [=](int i, int) { return 0.5 * std::sin(2 * std::numbers::pi * hz * i / rate); };
}

// A 16-bit PCM WAV written byte by byte, so its header can declare what no
// encoder would write. Every sample is silence.
std::string handMadeWav(const SoundFolder& folder, const std::string& name, std::uint32_t rate,
                        std::uint16_t channels, std::uint32_t frames) {
    std::string bytes;
    // Appends the low size bytes of value, lowest first, as WAV files store numbers: le(0x1234, 2)
    // adds 0x34, then 0x12.
    auto le = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const std::uint32_t blockAlign = 2u * channels;
    const std::uint32_t dataBytes = frames * blockAlign;
    bytes += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, then the samples.
    le(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    le(16, 4);
    le(1, 2);  // PCM
    le(channels, 2);
    le(rate, 4);
    le(rate * blockAlign, 4);
    le(blockAlign, 2);
    le(16, 2);
    bytes += "data";
    le(dataBytes, 4);
    bytes.append(dataBytes, '\0');
    const std::string path = folder.path(name);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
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
        // The two channels differ in level and sign, so swapped or mixed channels would show. 0.5
        // * 32768 is 16384 and -0.25 * 32768 is -8192; a mono file must give 16384 on both sides.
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
        // rate frames make one second at any of these rates, so each file must come out as
        // kBufferRate frames.
        const DecodedSound tone =
            loadWav(folder.write("tone.wav", rate, sine(1000, rate), 1, rate));
        EXPECT_EQ(tone.fileRate, rate);
        ASSERT_EQ(tone.frames(), static_cast<std::size_t>(kBufferRate)) << rate;
        // The first 2000 frames and those from 20000 on are left out, as a filter has no full set
        // of neighbours at the ends of a sound.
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
    // Shortens the copy without touching its header, which goes on declaring the full length.
    // copy_file throws when the target exists, so each call needs a name of its own.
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
            // ADD_FAILURE records the failure and lets the loop go on to the remaining files,
            // where FAIL would leave the test.
            ADD_FAILURE() << path << " loaded";
        } catch (const SoundError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(WavLoader, RatesChannelsAndLengthsNoRealSoundHasAreRefused) {
    SoundFolder folder("wav_loader_bounds");
    // The rows sit on both sides of each limit: 999 and 1000 Hz, 384000 and 384001 Hz, 64 and 65
    // channels. The long file has one frame more than kMaxWavSeconds holds at 1000 frames a
    // second.
    const struct {
        const char* name;
        std::uint32_t rate;
        std::uint16_t channels;
        std::uint32_t frames;
        bool loads;
    } cases[] = {
        {"2ghz.wav", 2000000000, 1, 16, false},  // 76 bytes asking for a filter of gigabytes
        {"1hz.wav", 1, 1, 16, false},
        {"999hz.wav", 999, 1, 16, false},
        {"1000hz.wav", 1000, 1, 16, true},
        {"384khz.wav", 384000, 2, 16, true},
        {"384001hz.wav", 384001, 2, 16, false},
        {"64ch.wav", kBufferRate, 64, 16, true},
        {"65ch.wav", kBufferRate, 65, 16, false},
        {"long.wav", 1000, 1, 1000 * kMaxWavSeconds + 1, false},
    };
    for (const auto& c : cases) {
        const std::string path = handMadeWav(folder, c.name, c.rate, c.channels, c.frames);
        try {
            const DecodedSound sound = loadWav(path);
            EXPECT_TRUE(c.loads) << c.name << " loaded";
            EXPECT_EQ(sound.fileRate, static_cast<int>(c.rate)) << c.name;
        } catch (const SoundError& e) {
            EXPECT_FALSE(c.loads) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(WavLoader, FloatSamplesThatAreNoNumberOrInfiniteAreSilence) {
    SoundFolder folder("wav_loader_nan");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> levels = {0.5, nan, inf, -inf, 0.5};
    // The index is not checked, so the frame count given to write must not exceed the five levels.
    const auto signal = [&](int i, int) { return levels[static_cast<std::size_t>(i)]; };
    const DecodedSound same = loadWav(
        folder.write("same.wav", 5, signal, 1, kBufferRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    EXPECT_EQ(same.samples,
              (std::vector<std::int16_t>{16384, 16384, 0, 0, 0, 0, 0, 0, 16384, 16384}));
    // Converted to another rate, a bad sample must not spread over the
    // filter's width: only the frames next to it dip.
    const int rate = 2 * kBufferRate;
    // The bad sample is frame 22050 of 44100, half a second in, which lands on frame 11025 after
    // conversion.
    const DecodedSound converted = loadWav(folder.write(
        "converted.wav", rate, [&](int i, int) { return i == rate / 2 ? nan : 0.5; }, 1, rate,
        SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    ASSERT_EQ(converted.frames(), static_cast<std::size_t>(kBufferRate));
    const std::size_t middle = kBufferRate / 2;
    for (std::size_t f = 100; f + 100 < converted.frames(); ++f) {
        // Skips frames 11022 to 11028. The 3 and the 100 are added rather than subtracted because
        // the sizes are unsigned and a subtraction could wrap round.
        if (f + 3 >= middle && f <= middle + 3) continue;
        ASSERT_GT(converted.samples[2 * f], 0.4 * 32768) << f;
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
