// A voice's channel into the mixer: mono speech samples written by the
// synthesis thread into a ring, pulled by the mixer's rendering thread, and
// purged at once from the GUI thread. Writing blocks while the ring is full
// (speech is synthesised far faster than it is heard); a purge empties the
// ring under the mixer's lock, so not one more stale sample sounds.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <semaphore>
#include <vector>

#include "platform/core/mixer.h"

namespace platform {

class SpeechStream final : public MixerSource {
  public:
    // Samples of ~6 s at 22050 Hz.
    static constexpr std::size_t kCapacity = std::size_t{1} << 17;

    // Joins the mixer at once; the samples come at `sampleRate`.
    SpeechStream(Mixer& mixer, int sampleRate);
    ~SpeechStream() override;

    // Purges and leaves the mixer for good; afterwards nothing here touches
    // the mixer again, so it may go before the synthesis thread lets go of
    // this stream.
    void detach();

    // --- synthesis thread ---
    // Appends samples of speech started under `generation`. False, having
    // written nothing more, once a purge has made that generation stale.
    bool write(const float* samples, std::size_t count, std::uint64_t generation);

    // --- GUI thread ---
    // Drops everything written and not yet heard; stale writers stop. Returns
    // the new generation.
    std::uint64_t purge();
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
    // Positions count samples since the stream began.
    std::uint64_t writtenPosition() const { return written_.load(std::memory_order_acquire); }
    std::uint64_t heardPosition() const { return heard_.load(std::memory_order_acquire); }
    // Sleeps until the mixer has taken samples, notifyProgress() was called,
    // or `ms` passed.
    void waitForProgress(int ms);
    void notifyProgress() { progress_.release(); }

    // --- rendering thread ---
    std::size_t render(float* stereo, std::size_t frames) noexcept override;

  private:
    float sampleAt(std::uint64_t position) const noexcept { return ring_[position % kCapacity]; }

    Mixer& mixer_;
    std::mutex attachMutex_;  // held while write publishes, so detach waits for it
    bool attached_ = true;
    const double step_;  // source samples per output frame
    std::vector<float> ring_;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<std::uint64_t> written_{0};  // published by write, under the mixer's lock
    std::atomic<std::uint64_t> heard_{0};    // moved by render and purge, under the lock
    double phase_ = 0.0;                     // rendering thread (and purge, under the lock)
    std::atomic<bool> writerWaiting_{false};
    std::atomic<bool> progressWanted_{false};
    std::counting_semaphore<> space_{0};
    std::counting_semaphore<> progress_{0};
};

}  // namespace platform
