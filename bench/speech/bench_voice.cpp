// How quickly the voice answers: from Speak to the first sound leaving the
// mixer, and from a purge to silence. The mixer is pulled in 64-frame blocks
// (2.9 ms) as fast as the loop goes, standing in for an audio device; a real
// device adds its own block period on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/mixer.h"
#include "platform/real/espeak_voice.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kBlock = 64;

// Index of the first sounding frame of a block, or -1.
int firstSound(const std::vector<float>& block) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (std::fabs(block[i]) > 1e-4f) return static_cast<int>(i / 2);
    }
    return -1;
}

struct Rig {
    platform::Mixer mixer{platform::kBufferRate};
    platform::EspeakVoiceFactory factory{mixer};
    std::unique_ptr<platform::Voice> voice = factory.createVoice();
    std::vector<float> block = std::vector<float>(2 * kBlock);

    // Seconds from now until the mixer gives out sound, counting the frames
    // of the block before the first sounding one as time still to wait.
    double renderUntilSound(Clock::time_point since) {
        for (;;) {
            mixer.render(block.data(), kBlock);
            const int at = firstSound(block);
            if (at >= 0) {
                return std::chrono::duration<double>(Clock::now() - since).count() +
                       double(at) / platform::kBufferRate;
            }
        }
    }

    void silence() {
        voice->speak("", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
        mixer.render(block.data(), kBlock);
    }
};

void BM_SpeakToFirstSound(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        const auto start = Clock::now();
        rig.voice->speak("Main menu.", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
        state.SetIterationTime(rig.renderUntilSound(start));
        rig.silence();
    }
}
BENCHMARK(BM_SpeakToFirstSound)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PurgeToSilence(benchmark::State& state) {
    Rig rig;
    std::size_t soundAfterPurge = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.voice->speak("The quick brown fox jumps over the lazy dog.", platform::SpeakAsync);
        rig.renderUntilSound(Clock::now());
        for (int i = 0; i < 20; ++i) rig.mixer.render(rig.block.data(), kBlock);
        state.ResumeTiming();
        const auto start = Clock::now();
        rig.voice->speak("", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
        // Silence is reached when a whole block comes out silent.
        for (;;) {
            rig.mixer.render(rig.block.data(), kBlock);
            if (firstSound(rig.block) < 0) break;
            ++soundAfterPurge;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["soundingBlocksAfterPurge"] = double(soundAfterPurge);
}
// Manual time counts only the purge, so a fixed count keeps the run short.
BENCHMARK(BM_PurgeToSilence)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
