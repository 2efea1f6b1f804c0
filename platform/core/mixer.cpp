/*
 * Sums the registered sources into one interleaved stereo float stream. render() splits a request
 * into blocks and takes the lock once per block; under it renderBlock() clears the output, lets
 * mixChannel() pull each source into scratch_ and add it with its gains, and then saturates the
 * sum. addSource() and removeSource() change the channel list under the same lock, so a source
 * takes part in a whole block or not at all.
 */
#include "platform/core/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/api/sound.h"
#include "platform/core/sample_ops.h"

namespace platform {

namespace {

constexpr std::size_t kInitialChannels = 64;

// 2000 hundredths are a factor of ten in amplitude: -600 gives about 0.50, and -10000 gives
// 0.00001, which is not quite zero.
float decibelGain(int hundredthsDb) noexcept {
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

void checkRange(const char* what, int value, int low, int high) {
    if (value < low || value > high) {
        throw SoundError(std::string(what) + " " + std::to_string(value) + " is outside " +
                         std::to_string(low) + ".." + std::to_string(high));
    }
}

}  // namespace

StereoGain stereoGain(int volumeHundredthsDb, int pan) noexcept {
    const float gain = decibelGain(volumeHundredthsDb);
    return {pan > 0 ? gain * decibelGain(-pan) : gain, pan < 0 ? gain * decibelGain(pan) : gain};
}

void MixerSource::setVolume(int hundredthsDb) {
    // Both ends are allowed. The check throws before the store, so a refused value leaves the old
    // one in force.
    checkRange("volume", hundredthsDb, kVolumeMin, kVolumeMax);
    volume_.store(hundredthsDb, std::memory_order_relaxed);
}

void MixerSource::setPan(int pan) {
    checkRange("pan", pan, kPanLeft, kPanRight);
    pan_.store(pan, std::memory_order_relaxed);
}

// What the mixer remembers of a source between blocks, so that gains are
// recomputed only when volume or pan change, and a change while the source
// sounds glides over one block instead of clicking.
struct Mixer::Channel {
    MixerSource* source;
    // These defaults agree with the gain below (0 dB, centred, is 1.0 on both sides), so a source
    // still at its defaults needs no recomputing.
    int volume = kVolumeMax;
    int pan = 0;
    StereoGain gain{1.0f, 1.0f};
    // True when the source produced frames in the previous block; only then is there a signal to
    // glide from.
    bool sounding = false;
};

Mixer::Mixer(int rate) : rate_(rate) {
    if (rate <= 0) throw SoundError("mixer rate " + std::to_string(rate) + " is not positive");
    channels_.reserve(kInitialChannels);
}

// Defined here because destroying the vector needs the complete Channel type, which the header
// only declares.
Mixer::~Mixer() = default;

void Mixer::addSource(MixerSource& source) {
    const auto holds = [&] {
        return std::any_of(channels_.begin(), channels_.end(),
                           [&](const Channel& c) { return c.source == &source; });
    };
    // Normally one pass: with 64 of 64 places taken, wanted is 128 and the swap succeeds. It goes
    // round again only if other threads have meanwhile registered 128 or more.
    for (;;) {
        std::size_t wanted = 0;
        {
            auto guard = lock();
            if (holds()) return;
            if (channels_.size() < channels_.capacity()) {
                channels_.push_back(Channel{&source});
                return;
            }
            wanted = 2 * channels_.capacity();
        }
        // Allocate with the lock released, so the rendering thread never
        // waits for the allocator; retry if another thread grew it meanwhile.
        std::vector<Channel> grown;
        grown.reserve(wanted);
        // Declared after grown, so the lock is released before grown frees its storage on leaving
        // the scope. The source is looked up again because another thread may have added it while
        // the lock was open.
        auto guard = lock();
        if (holds()) return;
        if (channels_.size() < wanted) {
            // Fits in the storage reserved above, so nothing is allocated under the lock.
            grown.assign(channels_.begin(), channels_.end());
            grown.push_back(Channel{&source});
            channels_.swap(grown);
            return;  // the old storage is freed after the lock is released
        }
    }
}

void Mixer::removeSource(MixerSource& source) {
    auto guard = lock();
    // Taking the lock has already waited for a block in progress to end. The last channel then
    // fills the gap, which changes the order but needs no shifting; order does not matter to a
    // sum.
    const auto found = std::find_if(channels_.begin(), channels_.end(),
                                    [&](const Channel& c) { return c.source == &source; });
    if (found == channels_.end()) return;
    *found = channels_.back();
    channels_.pop_back();
}

std::size_t Mixer::sourceCount() const {
    auto guard = lock();
    return channels_.size();
}

void Mixer::render(float* interleavedStereo, std::size_t frames) noexcept {
    while (frames > 0) {
        const std::size_t block = std::min(frames, kBlockFrames);
        {
            // Released between blocks, so a long request does not keep other threads out for its
            // whole length.
            auto guard = lock();
            renderBlock(interleavedStereo, block);
        }
        interleavedStereo += 2 * block;
        frames -= block;
    }
}

void Mixer::renderInt16(std::int16_t* interleavedStereo, std::size_t frames) noexcept {
    std::array<float, 2 * kBlockFrames> mixed;
    while (frames > 0) {
        const std::size_t block = std::min(frames, kBlockFrames);
        render(mixed.data(), block);
        sample_ops::toInt16(interleavedStereo, mixed.data(), 2 * block);
        interleavedStereo += 2 * block;
        frames -= block;
    }
}

void Mixer::renderBlock(float* out, std::size_t frames) noexcept {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Channel& channel : channels_) mixChannel(channel, out, frames);
    // Clamped once, after the last source: 0.8 + 0.7 - 0.6 ends at 0.9, which clamping the partial
    // sum of 1.5 would have spoilt.
    sample_ops::saturate(out, 2 * frames);
}

void Mixer::mixChannel(Channel& channel, float* out, std::size_t frames) noexcept {
    // The outer min keeps a source that reports more than it was asked for from making the mix
    // read or write past the block.
    const std::size_t produced = std::min(channel.source->render(scratch_.data(), frames), frames);
    const int volume = channel.source->volume();
    const int pan = channel.source->pan();
    // Taken before the gain is updated, so it is the gain the previous block ended on.
    const StereoGain from = channel.gain;
    if (volume != channel.volume || pan != channel.pan) {
        channel.gain = stereoGain(volume, pan);
        channel.volume = volume;
        channel.pan = pan;
    }
    const StereoGain to = channel.gain;
    if (produced == 0) {
        // The gain above is updated even in silence, so the next sound starts at its current
        // volume instead of gliding from an old one.
        channel.sounding = false;
        return;
    }
    const float* in = scratch_.data();
    if (!channel.sounding || (from.left == to.left && from.right == to.right)) {
        sample_ops::mixScaled(out, in, produced, to.left, to.right);
    } else {
        sample_ops::mixGliding(out, in, produced, from.left, from.right, to.left, to.right);
    }
    channel.sounding = true;
}

}  // namespace platform
