/*
 * Plays one decoded stereo sound into the mixer's output, either by copying samples or by linear
 * interpolation between neighbouring frames. The control methods change the transport state under
 * the mixer's lock, and render() reads and advances that same state without locking, so its caller
 * must hold the lock. Each render path works on a local position and stores it back at the end. A
 * one-shot that reaches its end there is stopped and rewound.
 */
#include "platform/core/buffer_voice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/api/sound.h"
#include "platform/core/sample_ops.h"

namespace platform {

BufferVoice::BufferVoice(Mixer& mixer, std::shared_ptr<const DecodedSound> sound)
    : mixer_(mixer), sound_(std::move(sound)), frequency_(sound_->fileRate) {
    // Sets step_ for this mixer's rate before addSource makes the voice visible to the mixer; the
    // default of 1.0 holds only when both rates agree.
    setFrequency(0);
    mixer_.addSource(*this);
}

BufferVoice::~BufferVoice() {
    mixer_.removeSource(*this);
}

void BufferVoice::play(bool loop) {
    auto guard = mixer_.lock();
    looping_ = loop;
    playing_ = true;
}

void BufferVoice::stop() {
    auto guard = mixer_.lock();
    playing_ = false;
}

bool BufferVoice::isPlaying() const {
    auto guard = mixer_.lock();
    return playing_;
}

void BufferVoice::setFrequency(int hz) {
    if (hz != 0 && (hz < kFrequencyMin || hz > kFrequencyMax)) {
        throw SoundError("frequency " + std::to_string(hz) + " is outside " +
                         std::to_string(kFrequencyMin) + ".." + std::to_string(kFrequencyMax));
    }
    // The step is computed before the lock is taken, and both fields change together under it. A
    // file at 11025 Hz set to 22050 on a mixer at kBufferRate steps 2.0 frames per output frame,
    // an octave up.
    const int frequency = hz == 0 ? sound_->fileRate : hz;
    // The samples are already at kBufferRate, where the file's own rate
    // plays at one sample per buffer frame.
    const double step = static_cast<double>(frequency) / sound_->fileRate *
                        (static_cast<double>(kBufferRate) / mixer_.rate());
    auto guard = mixer_.lock();
    frequency_ = frequency;
    step_ = step;
}

int BufferVoice::frequency() const {
    auto guard = mixer_.lock();
    return frequency_;
}

void BufferVoice::setPosition(std::size_t frame) {
    // The length itself is accepted: at the next render a one-shot there ends and rewinds, and a
    // loop wraps.
    if (frame > lengthFrames()) {
        throw SoundError("position " + std::to_string(frame) + " is beyond the sound's " +
                         std::to_string(lengthFrames()) + " frames");
    }
    auto guard = mixer_.lock();
    position_ = static_cast<double>(frame);
}

std::size_t BufferVoice::position() const {
    auto guard = mixer_.lock();
    return static_cast<std::size_t>(position_);
}

// Returns the frames written, which may be fewer than asked; the rest of `stereo` is left
// untouched.
std::size_t BufferVoice::render(float* stereo, std::size_t frames) noexcept {
    if (!playing_) return 0;
    // A whole position is required too: after a spell at another frequency the position may be
    // 10.5, and copying from there would drop the half frame.
    if (step_ == 1.0 && position_ == std::floor(position_)) return copyFrames(stereo, frames);
    return interpolateFrames(stereo, frames);
}

// The common case: the sound at its own rate on a mixer at kBufferRate.
std::size_t BufferVoice::copyFrames(float* stereo, std::size_t frames) noexcept {
    const std::size_t length = lengthFrames();
    auto at = static_cast<std::size_t>(position_);
    std::size_t written = 0;
    while (written < frames) {
        if (at >= length) {
            // An empty sound must break even when looping, or the loop would never advance.
            if (!looping_ || length == 0) break;
            at = 0;
        }
        const std::size_t n = std::min(frames - written, length - at);
        sample_ops::fromInt16(stereo + 2 * written, sound_->samples.data() + 2 * at, 2 * n);
        written += n;
        at += n;
    }
    position_ = static_cast<double>(at);
    // Checked after the loop, so a one-shot whose last frame exactly fills the block stops now
    // rather than at the next render.
    if (at >= length && !looping_) finish();
    return written;
}

std::size_t BufferVoice::interpolateFrames(float* stereo, std::size_t frames) noexcept {
    const std::size_t length = lengthFrames();
    const auto lengthD = static_cast<double>(length);
    double at = position_;
    std::size_t written = 0;
    while (written < frames && length > 0) {
        if (at >= lengthD) {
            if (!looping_) break;
            // The overshoot is kept so a loop stays in time: in a sound of 100 frames, 101.5
            // becomes 1.5. A step longer than the sound wraps correctly as well.
            at = std::fmod(at, lengthD);
        }
        // Frames whose next sample lies inside the sound need no checks.
        const double room = (lengthD - 1.0 - at) / step_;
        // With 100 frames, at 97.5 and step 0.5, room is 3: positions 97.5, 98 and 98.5 all have
        // their next frame at 99 or below. At 99 room is 0, and the checked single-frame path
        // takes over.
        const std::size_t run =
            room > 1.0 ? std::min(frames - written, static_cast<std::size_t>(room)) : 0;
        if (run == 0) {
            interpolateFrame(stereo + 2 * written, at);
            ++written;
            at += step_;
            continue;
        }
        for (std::size_t k = 0; k < run; ++k, at += step_) {
            const auto i = static_cast<std::size_t>(at);
            const auto frac = static_cast<float>(at - static_cast<double>(i));
            const std::int16_t* here = &sound_->samples[2 * i];
            for (std::size_t c = 0; c < 2; ++c) {
                const float a = here[c];
                stereo[2 * (written + k) + c] =
                    (a + (here[2 + c] - a) * frac) * sample_ops::kInt16Scale;
            }
        }
        written += run;
    }
    // Wraps before storing, so position() stays inside a looping sound.
    if (looping_ && length > 0 && at >= lengthD) at = std::fmod(at, lengthD);
    position_ = at;
    if (at >= lengthD && !looping_) finish();
    return written;
}

// The last frame of the sound: past its end a one-shot fades toward
// silence, a loop toward its start.
void BufferVoice::interpolateFrame(float* frame, double at) const noexcept {
    const std::size_t length = lengthFrames();
    const auto i = static_cast<std::size_t>(at);
    const auto frac = static_cast<float>(at - static_cast<double>(i));
    const bool hasNext = i + 1 < length || looping_;
    const std::size_t next = i + 1 < length ? i + 1 : 0;
    for (std::size_t c = 0; c < 2; ++c) {
        const float a = sound_->samples[2 * i + c];
        const float b = hasNext ? sound_->samples[2 * next + c] : 0.0f;
        frame[c] = (a + (b - a) * frac) * sample_ops::kInt16Scale;
    }
}

// A one-shot that reaches its end stops and rewinds, so playing it again
// starts it from the beginning.
void BufferVoice::finish() noexcept {
    playing_ = false;
    position_ = 0.0;
}

}  // namespace platform
