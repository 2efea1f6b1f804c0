#include "platform/core/mp3_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/api/sound.h"

namespace platform {

Mp3Preview::Mp3Preview(Mixer& mixer, const std::string& path)
    : mixer_(mixer), source_(path, mixer.rate()) {
    mixer_.addSource(source_);
}

Mp3Preview::~Mp3Preview() {
    mixer_.removeSource(source_);
}

void Mp3Preview::run() {
    auto guard = mixer_.lock();
    source_.running = true;
}

void Mp3Preview::stop() {
    auto guard = mixer_.lock();
    source_.running = false;
}

bool Mp3Preview::isRunning() const {
    auto guard = mixer_.lock();
    return source_.running;
}

void Mp3Preview::setCurrentPosition(double seconds) {
    if (!(seconds >= 0))
        throw SoundError("preview position " + std::to_string(seconds) + " is negative");
    const double frames =
        std::min(seconds * mixer_.rate(), static_cast<double>(source_.decoder.lengthFrames()));
    auto guard = mixer_.lock();
    source_.moveTo(static_cast<std::size_t>(std::llround(frames)));
}

double Mp3Preview::currentPosition() const {
    auto guard = mixer_.lock();
    return source_.position / mixer_.rate();
}

double Mp3Preview::stopTime() const {
    return static_cast<double>(source_.decoder.lengthFrames()) / mixer_.rate();
}

void Mp3Preview::setRate(double rate) {
    if (!(rate >= kPreviewRateMin && rate <= kPreviewRateMax))
        throw SoundError("preview rate " + std::to_string(rate) + " is outside 0.1..10");
    auto guard = mixer_.lock();
    if (rate == source_.rate) return;
    source_.rate = rate;
    // The two ways of stepping read ahead differently: start over from here.
    source_.moveTo(static_cast<std::size_t>(source_.position));
}

double Mp3Preview::rate() const {
    auto guard = mixer_.lock();
    return source_.rate;
}

// --- the mixer's side ---

void Mp3Preview::Source::moveTo(std::size_t frame) noexcept {
    position = static_cast<double>(decoder.seek(frame));
    blockFill_ = blockRead_ = 0;
    primed_ = false;
}

std::size_t Mp3Preview::Source::render(float* stereo, std::size_t frames) noexcept {
    if (!running) return 0;
    return rate == 1.0 && !primed_ ? copy(stereo, frames) : interpolate(stereo, frames);
}

// The common case, at the file's own pace: decoded straight into the mix.
std::size_t Mp3Preview::Source::copy(float* stereo, std::size_t frames) noexcept {
    const std::size_t done = decoder.read(stereo, frames);
    position =
        std::min(position + static_cast<double>(done), static_cast<double>(decoder.lengthFrames()));
    return done;
}

bool Mp3Preview::Source::pull(float* frame) noexcept {
    if (blockRead_ == blockFill_) {
        blockFill_ = decoder.read(block_.data(), kBlockFrames);
        blockRead_ = 0;
        if (blockFill_ == 0) return false;
    }
    frame[0] = block_[2 * blockRead_];
    frame[1] = block_[2 * blockRead_ + 1];
    ++blockRead_;
    return true;
}

// Another pace: each output frame lies between the two file frames around
// the position.
std::size_t Mp3Preview::Source::interpolate(float* stereo, std::size_t frames) noexcept {
    const double length = static_cast<double>(decoder.lengthFrames());
    if (!primed_) {
        if (!pull(before_.data())) return 0;
        if (!pull(after_.data())) after_ = before_;
        primed_ = true;
    }
    std::size_t done = 0;
    while (done < frames && position < length) {
        const float t = static_cast<float>(position - std::floor(position));
        stereo[2 * done] = before_[0] + (after_[0] - before_[0]) * t;
        stereo[2 * done + 1] = before_[1] + (after_[1] - before_[1]) * t;
        ++done;
        const double next = position + rate;
        for (double f = std::floor(position) + 1; f <= std::floor(next); ++f) {
            before_ = after_;
            if (!pull(after_.data())) after_ = before_;
        }
        position = std::min(next, length);
    }
    return done;
}

}  // namespace platform
