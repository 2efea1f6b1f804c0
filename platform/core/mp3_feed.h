// What a preview has decoded ahead of the mixer: a ring of stereo frames that
// a feeder (a worker thread, or the mixer itself when it renders offline)
// fills from an Mp3Decoder and the mixer drains. A seek is a request the
// feeder carries out; the mixer ignores what was decoded before it. One
// feeder and one mixer share the ring through atomics alone: the mixer's side
// takes no lock, waits for nothing and never allocates.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/mp3_decoder.h"

namespace platform {

class Mp3Feed {
  public:
    // `capacityFrames`: how far the feeder may decode ahead of the mixer.
    Mp3Feed(std::unique_ptr<Mp3Decoder> decoder, std::size_t capacityFrames);
    Mp3Feed(const Mp3Feed&) = delete;
    Mp3Feed& operator=(const Mp3Feed&) = delete;

    // --- the window's side, with the mixer held off (under its lock) ---

    // Drops what was decoded ahead and has the feeder go on from `frame`.
    void seek(std::size_t frame) noexcept;

    // --- the feeder's side ---

    // Carries out a requested seek, then decodes what fits of one chunk (of
    // at most `most` frames). False when there was nothing to decode: the
    // ring is full, or the file has ended since the last seek.
    bool fill(std::size_t most = kChunkFrames) noexcept;
    // The file's exact length, found by a scan elsewhere.
    void setExactLength(std::size_t frames) noexcept;

    // --- the mixer's side ---

    // Frames ready at the current place (none after a seek until the feeder
    // has been there).
    std::size_t available() noexcept;
    // Takes up to `frames` of them.
    std::size_t read(float* stereo, std::size_t frames) noexcept;
    // True once the feeder has reached the end of the file: no frames come
    // after those available.
    bool finished() noexcept;

    // --- any side ---

    // The length in frames: exact once the file has been scanned or decoded
    // to its end, until then the decoder's estimate.
    std::size_t lengthFrames() const noexcept { return length_.load(std::memory_order_acquire); }
    bool lengthExact() const noexcept { return exact_.load(std::memory_order_acquire); }
    std::size_t capacity() const noexcept { return capacity_; }

    // Frames decoded in one go: a few MP3 frames, a small part of the ring.
    static constexpr std::size_t kChunkFrames = 4096;

  private:
    // An epoch (which seek) and a count of frames written, in one word so
    // that both are seen together.
    static constexpr int kCountBits = 48;
    static std::uint64_t mark(std::uint16_t epoch, std::uint64_t count) noexcept {
        return (std::uint64_t{epoch} << kCountBits) | count;
    }
    static std::uint16_t epochOf(std::uint64_t m) noexcept {
        return static_cast<std::uint16_t>(m >> kCountBits);
    }
    static std::uint64_t countOf(std::uint64_t m) noexcept {
        return m & ((std::uint64_t{1} << kCountBits) - 1);
    }
    // Moves to the data of the wanted seek once the feeder has published it.
    bool synced() noexcept;

    std::unique_ptr<Mp3Decoder> decoder_;  // the feeder's
    const std::size_t capacity_;
    // Left uninitialised: the feeder writes each frame before the mixer can
    // see it, and the pages are first touched by the feeder, not by whoever
    // opens the preview.
    std::unique_ptr<float[]> ring_;

    // Written by the feeder.
    std::atomic<std::uint64_t> written_{0};  // frames ever written
    std::atomic<std::uint64_t> started_{0};  // mark: the current seek's data begins here
    std::atomic<std::uint64_t> ended_{0};    // mark: that seek's data ends here (epoch 0: not yet)
    std::atomic<std::size_t> length_{0};
    std::atomic<bool> exact_{false};
    std::uint16_t feederEpoch_ = 1;
    std::size_t decoderFrame_ = 0;

    // Written by the window, read by the feeder.
    std::atomic<std::uint16_t> requestedEpoch_{1};
    std::atomic<std::size_t> seekTarget_{0};

    // The mixer's (the window writes them only while the mixer is held off).
    std::atomic<std::uint64_t> read_{0};  // frames ever taken; the feeder reads it for room
    std::uint16_t wantedEpoch_ = 1;
    bool synced_ = true;
};

}  // namespace platform
