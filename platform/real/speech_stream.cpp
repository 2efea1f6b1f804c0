#include "platform/real/speech_stream.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
// How often a writer waiting for room looks again on its own, so a purge
// or a mixer that stopped rendering never leaves it stuck.
constexpr auto kWriterRecheck = std::chrono::milliseconds(50);
}  // namespace

SpeechStream::SpeechStream(Mixer& mixer, int sampleRate)
    : mixer_(mixer), step_(static_cast<double>(sampleRate) / mixer.rate()), ring_(kCapacity, 0.0f) {
    mixer_.addSource(*this);
}

SpeechStream::~SpeechStream() {
    detach();
}

void SpeechStream::detach() {
    std::lock_guard<std::mutex> lock(attachMutex_);
    if (!attached_) return;
    purge();
    mixer_.removeSource(*this);
    attached_ = false;
}

bool SpeechStream::write(const float* samples, std::size_t count, std::uint64_t generation) {
    while (count > 0) {
        if (generation != this->generation()) return false;
        const std::uint64_t at = written_.load(std::memory_order_relaxed);
        const std::size_t room = kCapacity - static_cast<std::size_t>(at - heardPosition());
        if (room == 0) {
            writerWaiting_.store(true);
            if (kCapacity - static_cast<std::size_t>(at - heardPosition()) == 0) {
                (void)space_.try_acquire_for(kWriterRecheck);
            }
            writerWaiting_.store(false);
            continue;
        }
        const std::size_t n = std::min(room, count);
        for (std::size_t i = 0; i < n; ++i) ring_[(at + i) % kCapacity] = samples[i];
        {
            // Publishing and the generation test under the mixer's lock: a
            // purge either sees these samples and drops them, or makes this
            // write stale before they become audible.
            std::lock_guard<std::mutex> attached(attachMutex_);
            if (!attached_) return false;
            auto guard = mixer_.lock();
            if (generation != this->generation()) return false;
            written_.store(at + n, std::memory_order_release);
        }
        samples += n;
        count -= n;
    }
    return true;
}

std::uint64_t SpeechStream::purge() {
    std::uint64_t next = 0;
    {
        // Called by detach() with attachMutex_ held, or by the voice's owner
        // while attached.
        auto guard = mixer_.lock();
        next = generation_.fetch_add(1, std::memory_order_acq_rel) + 1;
        heard_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
        phase_ = 0.0;
    }
    space_.release();
    progress_.release();
    return next;
}

void SpeechStream::waitForProgress(int ms) {
    progressWanted_.store(true);
    (void)progress_.try_acquire_for(std::chrono::milliseconds(ms));
    progressWanted_.store(false);
}

std::size_t SpeechStream::render(float* stereo, std::size_t frames) noexcept {
    const std::uint64_t end = written_.load(std::memory_order_acquire);
    std::uint64_t at = heard_.load(std::memory_order_relaxed);
    std::size_t produced = 0;
    if (step_ == 1.0) {
        produced = static_cast<std::size_t>(std::min<std::uint64_t>(frames, end - at));
        for (std::size_t i = 0; i < produced; ++i) {
            stereo[2 * i] = stereo[2 * i + 1] = sampleAt(at + i);
        }
        at += produced;
    } else {
        // Linear interpolation between neighbouring samples; the last
        // sample written stands for its missing neighbour.
        while (produced < frames && at < end) {
            const float a = sampleAt(at);
            const float b = at + 1 < end ? sampleAt(at + 1) : a;
            const float value = a + (b - a) * static_cast<float>(phase_);
            stereo[2 * produced] = stereo[2 * produced + 1] = value;
            ++produced;
            phase_ += step_;
            const auto whole = static_cast<std::uint64_t>(phase_);
            at += whole;
            phase_ -= static_cast<double>(whole);
        }
        at = std::min(at, end);
    }
    if (produced == 0) return 0;
    heard_.store(at, std::memory_order_release);
    if (writerWaiting_.load(std::memory_order_relaxed)) space_.release();
    if (progressWanted_.load(std::memory_order_relaxed)) progress_.release();
    return produced;
}

}  // namespace platform
