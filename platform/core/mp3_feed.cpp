#include "platform/core/mp3_feed.h"

#include <algorithm>
#include <cstring>

namespace platform {

Mp3Feed::Mp3Feed(std::unique_ptr<Mp3Decoder> decoder, std::size_t capacityFrames)
    : decoder_(std::move(decoder)),
      capacity_(std::max<std::size_t>(capacityFrames, 1)),
      ring_(new float[2 * capacity_]),
      started_(mark(1, 0)),
      length_(decoder_->lengthFrames()) {}

void Mp3Feed::seek(std::size_t frame) noexcept {
    // Epoch 0 is kept for "no end yet", so the count wraps from 65535 to 1.
    const auto next = static_cast<std::uint16_t>(wantedEpoch_ + 1);
    wantedEpoch_ = next == 0 ? 1 : next;
    synced_ = false;
    // What was decoded ahead is dropped, so the feeder has room at once.
    read_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
    seekTarget_.store(frame, std::memory_order_relaxed);
    requestedEpoch_.store(wantedEpoch_, std::memory_order_release);
}

bool Mp3Feed::fill(std::size_t most) noexcept {
    const std::uint16_t requested = requestedEpoch_.load(std::memory_order_acquire);
    std::uint64_t written = written_.load(std::memory_order_relaxed);
    if (requested != feederEpoch_) {
        feederEpoch_ = requested;
        decoderFrame_ = decoder_->seek(seekTarget_.load(std::memory_order_relaxed));
        // An end found before: once the epochs wrap, its epoch would read as
        // this seek's and end it before it began. Cleared before the mixer
        // can see the new start.
        ended_.store(0, std::memory_order_relaxed);
        started_.store(mark(feederEpoch_, written), std::memory_order_release);
    }
    if (epochOf(ended_.load(std::memory_order_relaxed)) == feederEpoch_) return false;
    const std::uint64_t room = capacity_ - (written - read_.load(std::memory_order_acquire));
    if (room == 0) return false;
    const std::size_t at = static_cast<std::size_t>(written % capacity_);
    const std::size_t wanted = std::min({most, static_cast<std::size_t>(room), capacity_ - at});
    const std::size_t got = decoder_->read(ring_.get() + 2 * at, wanted);
    written += got;
    decoderFrame_ += got;
    written_.store(written, std::memory_order_release);
    if (got < wanted) {
        // The end of the file: now its length is known for certain.
        setExactLength(decoderFrame_);
        ended_.store(mark(feederEpoch_, written), std::memory_order_release);
    }
    return true;
}

void Mp3Feed::setExactLength(std::size_t frames) noexcept {
    length_.store(frames, std::memory_order_release);
    exact_.store(true, std::memory_order_release);
}

bool Mp3Feed::synced() noexcept {
    if (synced_) return true;
    const std::uint64_t started = started_.load(std::memory_order_acquire);
    if (epochOf(started) != wantedEpoch_) return false;
    // Whatever came before the seek's own data is skipped.
    read_.store(std::max(read_.load(std::memory_order_relaxed), countOf(started)),
                std::memory_order_release);
    synced_ = true;
    return true;
}

std::size_t Mp3Feed::available() noexcept {
    if (!synced()) return 0;
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) -
                                    read_.load(std::memory_order_relaxed));
}

std::size_t Mp3Feed::read(float* stereo, std::size_t frames) noexcept {
    const std::size_t n = std::min(frames, available());
    std::uint64_t read = read_.load(std::memory_order_relaxed);
    for (std::size_t done = 0; done < n;) {
        const std::size_t at = static_cast<std::size_t>(read % capacity_);
        const std::size_t part = std::min(n - done, capacity_ - at);
        std::memcpy(stereo + 2 * done, ring_.get() + 2 * at, part * 2 * sizeof(float));
        done += part;
        read += part;
    }
    read_.store(read, std::memory_order_release);
    return n;
}

bool Mp3Feed::finished() noexcept {
    return synced() && epochOf(ended_.load(std::memory_order_acquire)) == wantedEpoch_;
}

}  // namespace platform
