// Loading a sound slot from a file already decoded must not touch the disk
// and must take under 50 microseconds; a first load is measured beside it.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/mixer_sound_device.h"
#include "platform/core/wav_cache.h"

namespace {

using namespace platform;

// A one-second 16-bit stereo tone at `rate`, written once per run.
std::string toneFile(int rate) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("bench_wav_" + std::to_string(rate) + "_" + std::to_string(::getpid()) + ".wav");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<float> samples(2 * static_cast<std::size_t>(rate));
    for (int f = 0; f < rate; ++f) {
        samples[2 * f] = samples[2 * f + 1] =
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440.0 * f / rate));
    }
    sf_writef_float(out, samples.data(), rate);
    sf_close(out);
    return path.string();
}

void BM_SecondLoadOfADecodedFile(benchmark::State& state) {
    const std::string path = toneFile(kBufferRate);
    Mixer mixer;
    MixerSoundDevice device(mixer);
    device.createBufferFromFile(path);
    for (auto _ : state) {
        auto buffer = device.createBufferFromFile(path);
        benchmark::DoNotOptimize(buffer.get());
    }
    std::filesystem::remove(path);
}

void BM_FirstLoad(benchmark::State& state) {
    const std::string path = toneFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WavCache cache;
        benchmark::DoNotOptimize(cache.load(path).get());
    }
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_SecondLoadOfADecodedFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstLoad)->Arg(22050)->Arg(44100)->Unit(benchmark::kMillisecond);
