// Test WAV files written on the spot with libsndfile, in a folder of their
// own that disappears with the fixture, and offline rendering of a mixer.
#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/mixer.h"

namespace platform::testing {

class SoundFolder {
  public:
    explicit SoundFolder(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() /
                  (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
    }
    ~SoundFolder() { std::filesystem::remove_all(folder_); }
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    std::string path(const std::string& file) const { return (folder_ / file).string(); }

    // Writes `frames` frames whose channel c of frame i is signal(i, c).
    std::string write(const std::string& file, int frames,
                      const std::function<double(int, int)>& signal, int channels = 2,
                      int rate = kBufferRate, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) const {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        const std::string where = path(file);
        SNDFILE* out = sf_open(where.c_str(), SFM_WRITE, &info);
        if (!out) throw std::runtime_error("cannot write test file " + where);
        std::vector<double> samples(static_cast<std::size_t>(frames * channels));
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) samples[i * channels + c] = signal(i, c);
        }
        sf_writef_double(out, samples.data(), frames);
        sf_close(out);
        return where;
    }

    // A constant signal, easy to measure after gain and pan.
    std::string writeLevel(const std::string& file, double level, int frames = 1000) const {
        return write(file, frames, [level](int, int) { return level; });
    }

    // Frame i holds i / 2048 on both channels, exactly representable in
    // 16 bits, so a rendered value tells which frame was played.
    std::string writeRamp(const std::string& file, int frames = 1000) const {
        return write(file, frames, [](int i, int) { return i / 2048.0; });
    }

  private:
    std::filesystem::path folder_;
};

inline std::vector<float> renderOffline(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(2 * frames);
    mixer.render(out.data(), frames);
    return out;
}

}  // namespace platform::testing
