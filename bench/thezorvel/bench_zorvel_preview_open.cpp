// A move between entries as the player hears it: the time from mp3open to
// the first frame of the new preview in the mix, for a 30-minute and a
// 10-second MP3 (under 20 ms), with previews decoded ahead by their worker as
// in a real run, and by the mixer itself as offline rendering does. The MP3s
// are made at start with sox and lame in a temporary folder; the long one is
// the short one's frames 180 times over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/mixer.h"
#include "platform/core/mixer_sound_device.h"
#include "thezorvel/engine/preview_channels.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder() {
    return fs::temp_directory_path() / "bench_zorvel_preview_open";
}

// The 10-second file with its frame count tagged, as encoders write it, and
// the 30-minute one (untagged, so its length must be found by reading it).
struct Files {
    std::string shortMp3;
    std::string longMp3;
    bool made = false;
};

const Files& files() {
    static const Files made = [] {
        Files f;
        const fs::path folder = benchFolder();
        fs::create_directories(folder);
        const fs::path wav = folder / "tone.wav";
        f.shortMp3 = (folder / "ten_seconds.mp3").string();
        f.longMp3 = (folder / "thirty_minutes.mp3").string();
        const fs::path piece = folder / "piece.mp3";
        const std::string q = "'";
        const std::string make = "sox -n -r 44100 -c 2 -b 16 " + q + wav.string() + q +
                                 " synth 10 sine 440 vol 0.5 && " + "lame --quiet " + q +
                                 wav.string() + q + " " + q + f.shortMp3 + q + " && " +
                                 "lame --quiet -t " + q + wav.string() + q + " " + q +
                                 piece.string() + q;
        if (std::system(make.c_str()) != 0) return f;
        std::ifstream in(piece, std::ios::binary);
        const std::string frames(std::istreambuf_iterator<char>(in), {});
        std::ofstream out(f.longMp3, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 180; ++i) out << frames;
        f.made = static_cast<bool>(out);
        return f;
    }();
    return made;
}

bool anySound(const std::vector<float>& block) {
    return std::any_of(block.begin(), block.end(), [](float v) { return v != 0.0f; });
}

// Each iteration opens the file on the other channel, as a move does (the
// channel's older preview is closed by it), then renders until the new
// preview is heard.
void openToFirstFrame(benchmark::State& state, const std::string& path,
                      platform::PreviewFeeding feeding) {
    if (!files().made) {
        state.SkipWithError("sox and lame could not make the MP3 files");
        return;
    }
    platform::Mixer mixer;
    platform::MixerSoundDevice device(mixer, feeding);
    thezorvel::PreviewChannels previews(device, benchFolder().string());
    std::vector<float> block(2 * platform::Mixer::kBlockFrames);
    int channel = 0;
    for (auto _ : state) {
        channel = 1 - channel;
        previews.mp3stop(1 - channel);  // the old preview is silent: only the new one counts
        const auto start = std::chrono::steady_clock::now();
        if (!previews.mp3open(channel, path, 100)) {
            state.SkipWithError("the preview did not open");
            return;
        }
        do {
            mixer.render(block.data(), platform::Mixer::kBlockFrames);
            if (anySound(block)) break;
            std::this_thread::yield();
        } while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        if (!anySound(block)) {
            state.SkipWithError("no sound within 10 s");
            return;
        }
    }
}

void BM_PreviewOpenToFirstFrame30Minutes(benchmark::State& state) {
    openToFirstFrame(state, files().longMp3, platform::PreviewFeeding::worker);
}
BENCHMARK(BM_PreviewOpenToFirstFrame30Minutes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PreviewOpenToFirstFrame10Seconds(benchmark::State& state) {
    openToFirstFrame(state, files().shortMp3, platform::PreviewFeeding::worker);
}
BENCHMARK(BM_PreviewOpenToFirstFrame10Seconds)->UseManualTime()->Unit(benchmark::kMillisecond);

// Decoded by the mixer, the file's length is found at opening: what each
// move cost before previews had a worker.
void BM_PreviewOpenToFirstFrame30MinutesFedByTheMixer(benchmark::State& state) {
    openToFirstFrame(state, files().longMp3, platform::PreviewFeeding::mixer);
}
BENCHMARK(BM_PreviewOpenToFirstFrame30MinutesFedByTheMixer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PreviewOpenToFirstFrame10SecondsFedByTheMixer(benchmark::State& state) {
    openToFirstFrame(state, files().shortMp3, platform::PreviewFeeding::mixer);
}
BENCHMARK(BM_PreviewOpenToFirstFrame10SecondsFedByTheMixer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
