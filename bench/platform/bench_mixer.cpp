// Mixing one second of 50 playing stereo buffers, in the audio device's
// block size, must take well under 5 ms and allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "platform/core/buffer_voice.h"
#include "platform/core/mixer.h"

namespace {

// Each benchmark starts its voices on synthetic tones, then repeatedly pulls one second of 16-bit
// stereo out of the mixer into a single reused block. The replaced global new bumps a shared
// counter, and the change in that counter across the timed loop turns an allocation during mixing
// into a benchmark error. All setup must therefore finish before the first reading. The two
// registered runs differ only in their playback rate factor.
std::atomic<long> allocations{0};

}  // namespace

// Counting replacements of the global allocator; GCC cannot see that the
// pair below matches and warns about free() after a replaced new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken here for exhausted memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform;

constexpr int kBuffers = 50;
constexpr std::size_t kDeviceFrames = 512;

std::shared_ptr<const DecodedSound> tone(double hz) {
    auto sound = std::make_shared<DecodedSound>();
    sound->fileRate = kBufferRate;
    sound->samples.resize(2 * kBufferRate);
    for (std::size_t f = 0; f < kBufferRate; ++f) {
        const double v = 10000 * std::sin(2 * std::numbers::pi * hz * f / kBufferRate);
        sound->samples[2 * f] = static_cast<std::int16_t>(v);
        // The right channel is the left one inverted; peaks of 10000 and -10000 stay well inside
        // the 16-bit range.
        sound->samples[2 * f + 1] = static_cast<std::int16_t>(-v);
    }
    return sound;
}

// `frequencyFactor` 1 plays at the files' own rate; anything else resamples.
void mixOneSecond(benchmark::State& state, double frequencyFactor) {
    Mixer mixer;
    std::vector<std::unique_ptr<BufferVoice>> voices;
    for (int i = 0; i < kBuffers; ++i) {
        voices.push_back(std::make_unique<BufferVoice>(mixer, tone(110.0 + 20 * i)));
        voices.back()->setVolume(-100 * (i % 20));
        // Pan runs from -5000 for voice 0 through 0 at voice 25 to 4800 for voice 49, while volume
        // steps from 0 to -1900 and repeats every 20 voices.
        voices.back()->setPan(-5000 + 200 * i);
        if (frequencyFactor != 1.0) {
            voices.back()->setFrequency(static_cast<int>(kBufferRate * frequencyFactor));
        }
        voices.back()->play(true);
    }
    std::vector<std::int16_t> device(2 * kDeviceFrames);
    // Read once the voices and the output block exist; anything the mixer allocates lazily in its
    // first render still counts.
    const long before = allocations.load();
    for (auto _ : state) {
        for (std::size_t done = 0; done < kBufferRate; done += kDeviceFrames) {
            mixer.renderInt16(device.data(), kDeviceFrames);
        }
        benchmark::DoNotOptimize(device.data());
    }
    const long allocated = allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocated);
    // One iteration is one second of audio, so iterations per elapsed second is the speed against
    // real time: 4 ms each gives 250.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (allocated != 0) state.SkipWithError("the mixing path allocated");
}

void BM_Mix50BuffersOneSecond(benchmark::State& state) {
    mixOneSecond(state, 1.0);
}
void BM_Mix50BuffersOneSecondResampled(benchmark::State& state) {
    mixOneSecond(state, 1.37);
}

}  // namespace

BENCHMARK(BM_Mix50BuffersOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix50BuffersOneSecondResampled)->Unit(benchmark::kMillisecond);
