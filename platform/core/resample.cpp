#include "platform/core/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <numeric>

namespace platform {

namespace {

// Zero crossings of the sinc on each side: a clean conversion that still
// loads a minute of sound in a fraction of a second.
constexpr int kZeroCrossings = 16;
// Rate pairs whose exact pattern repeats after more output frames than this
// use the nearest of this many filter phases instead (under 1/8000 of a frame off).
constexpr long long kMaxPhases = 4096;

// Blackman-windowed sinc low-pass with `cutoff` a fraction of the input's
// Nyquist frequency, at `distance` input frames from its centre.
double lowPass(double cutoff, double halfWidth, double distance) {
    if (std::abs(distance) >= halfWidth) return 0.0;
    const double w = std::numbers::pi * distance / halfWidth;
    const double window = 0.42 + 0.5 * std::cos(w) + 0.08 * std::cos(2 * w);
    const double arg = std::numbers::pi * cutoff * distance;
    const double sinc = distance == 0.0 ? 1.0 : std::sin(arg) / arg;
    return cutoff * sinc * window;
}

// The filter's taps for each phase of the output frames between two input
// frames, so converting is only multiply-adds.
class PolyphaseFilter {
  public:
    PolyphaseFilter(long long phases, double cutoff)
        : phases_(phases),
          taps_(2 * static_cast<int>(std::ceil(kZeroCrossings / cutoff))),
          coefficients_(static_cast<std::size_t>(phases * taps_)) {
        const double halfWidth = kZeroCrossings / cutoff;
        for (long long p = 0; p < phases_; ++p) {
            const double frac = static_cast<double>(p) / static_cast<double>(phases_);
            for (int t = 0; t < taps_; ++t) {
                // Tap t reads input frame (whole part) - taps/2 + 1 + t.
                const double distance = frac - (t - taps_ / 2 + 1);
                coefficients_[static_cast<std::size_t>(p * taps_ + t)] =
                    static_cast<float>(lowPass(cutoff, halfWidth, distance));
            }
        }
    }

    int taps() const { return taps_; }
    long long phases() const { return phases_; }
    const float* phase(long long p) const {
        return &coefficients_[static_cast<std::size_t>(p * taps_)];
    }

  private:
    long long phases_;
    int taps_;
    std::vector<float> coefficients_;
};

float dot(const float* a, const float* b, int n) {
    // Four partial sums keep the adds from waiting on one another.
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i) s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// One channel of the interleaved input, with zeros around it so that every
// output frame reads a full set of taps.
std::vector<float> paddedChannel(const std::vector<float>& stereo, int channel, int pad) {
    const std::size_t frames = stereo.size() / 2;
    std::vector<float> out(frames + 2 * static_cast<std::size_t>(pad), 0.0f);
    for (std::size_t f = 0; f < frames; ++f)
        out[f + static_cast<std::size_t>(pad)] = stereo[2 * f + channel];
    return out;
}

}  // namespace

std::vector<float> resampleStereo(const std::vector<float>& stereo, int fromRate, int toRate) {
    if (fromRate == toRate) return stereo;
    const long long common = std::gcd(fromRate, toRate);
    const long long up = toRate / common;      // output frames per cycle
    const long long down = fromRate / common;  // input frames per cycle
    const long long inFrames = static_cast<long long>(stereo.size() / 2);
    const long long outFrames = (inFrames * toRate + fromRate / 2) / fromRate;

    // A little below the lower Nyquist frequency, so the filter's slope ends
    // before aliasing would begin.
    const PolyphaseFilter filter(std::min(up, kMaxPhases),
                                 0.97 * std::min(1.0, static_cast<double>(toRate) / fromRate));
    const int taps = filter.taps();
    const std::vector<float> left = paddedChannel(stereo, 0, taps);
    const std::vector<float> right = paddedChannel(stereo, 1, taps);

    std::vector<float> out(static_cast<std::size_t>(outFrames) * 2);
    for (long long j = 0; j < outFrames; ++j) {
        long long whole = j * down / up;
        long long phase = j * down % up;
        if (filter.phases() != up) {
            phase = (phase * filter.phases() + up / 2) / up;
            if (phase == filter.phases()) phase = 0, ++whole;
        }
        const auto first = static_cast<std::size_t>(whole - taps / 2 + 1 + taps);
        out[2 * j] = dot(filter.phase(phase), &left[first], taps);
        out[2 * j + 1] = dot(filter.phase(phase), &right[first], taps);
    }
    return out;
}

}  // namespace platform
