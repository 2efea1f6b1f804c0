// The software mixer every sound goes through: sound buffers, the embedded
// voice and the MP3 previews are sources it pulls from, at one fixed output
// rate, in stereo, in float. The same mixer feeds the audio device or renders
// offline for tests.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// The rate of the sound buffers (PCM 22050 Hz 16-bit stereo), the rate the
// programs' sound files are made at; the mixer's default output rate.
inline constexpr int kBufferRate = 22050;

// Volume in hundredths of a dB, as sound buffers take it: 0 loudest, -10000 silent.
inline constexpr int kVolumeMax = 0;
inline constexpr int kVolumeMin = -10000;
// Pan in hundredths of a dB of attenuation of the opposite channel:
// -10000 full left, 0 centre, 10000 full right.
inline constexpr int kPanLeft = -10000;
inline constexpr int kPanRight = 10000;

// A stream the mixer pulls from its rendering thread (the audio callback, or
// the test that renders offline). The source produces its own signal; the
// mixer applies the source's volume and pan.
class MixerSource {
  public:
    MixerSource() = default;
    MixerSource(const MixerSource&) = delete;
    MixerSource& operator=(const MixerSource&) = delete;
    virtual ~MixerSource() = default;

    // Writes up to `frames` (at most Mixer::kBlockFrames) interleaved stereo
    // frames (left, right, ...) at the mixer's rate and returns how many it
    // wrote; the rest of the span is silence. Runs on the rendering thread with the mixer's lock
    // held: never allocate, block, wait or call back into the mixer here.
    virtual std::size_t render(float* stereo, std::size_t frames) noexcept = 0;

    // Volume kVolumeMin..kVolumeMax (gain 10^(v/2000)) and pan
    // kPanLeft..kPanRight. Safe from any thread; take effect on the next
    // block. Out-of-range values throw SoundError and change nothing.
    void setVolume(int hundredthsDb);
    void setPan(int pan);
    int volume() const noexcept { return volume_.load(std::memory_order_relaxed); }
    int pan() const noexcept { return pan_.load(std::memory_order_relaxed); }

  private:
    std::atomic<int> volume_{kVolumeMax};
    std::atomic<int> pan_{0};
};

// Left and right gains of a volume and pan, as sound buffers apply them.
struct StereoGain {
    float left;
    float right;
};
StereoGain stereoGain(int volumeHundredthsDb, int pan) noexcept;

class Mixer {
  public:
    // Frames rendered per pass; render() of any length works in passes of
    // at most this many frames, each under the lock once.
    static constexpr std::size_t kBlockFrames = 256;

    explicit Mixer(int rate = kBufferRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer();

    int rate() const noexcept { return rate_; }

    // Registers a source, which the mixer does not own; adding one twice
    // adds it once. Safe from any thread while the mixer renders.
    void addSource(MixerSource& source);
    // Unregisters a source: once this returns, its render() is not running
    // and will not be called again, so the source may be destroyed. An
    // owner removes its source before tearing down anything render() uses
    // (first thing in the destructor). Removing an unknown source does nothing.
    void removeSource(MixerSource& source);
    std::size_t sourceCount() const;

    // Overwrites `frames` interleaved stereo frames with the mix, saturated
    // to -1..1 (never wrapping). Never allocates; takes only the mixer's
    // lock, which other threads hold for O(1) work.
    void render(float* interleavedStereo, std::size_t frames) noexcept;
    // The same mix as signed 16-bit samples, for the audio device.
    void renderInt16(std::int16_t* interleavedStereo, std::size_t frames) noexcept;

    // Holds the rendering thread off while a few fields a source shares with
    // render() change. The mixer renders under this lock: hold it for O(1)
    // work only (no allocation, I/O or waiting) and never from render().
    [[nodiscard]] std::unique_lock<std::mutex> lock() const {
        return std::unique_lock<std::mutex>(mutex_);
    }

  private:
    struct Channel;
    void renderBlock(float* out, std::size_t frames) noexcept;
    void mixChannel(Channel& channel, float* out, std::size_t frames) noexcept;

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<Channel> channels_;                  // guarded by mutex_; grown only outside it
    std::array<float, 2 * kBlockFrames> scratch_{};  // rendering thread only
};

}  // namespace platform
