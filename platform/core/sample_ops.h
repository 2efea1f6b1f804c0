// The mixer's inner loops over interleaved stereo float samples, written
// with the compiler's vector types so they run four samples at a time
// whatever the optimisation level.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::sample_ops {

using Float4 = float __attribute__((vector_size(16)));

inline Float4 load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store4(float* p, Float4 v) {
    std::memcpy(p, &v, sizeof v);
}

// out += in * gain, the left gain on even samples and the right on odd ones.
inline void mixScaled(float* out, const float* in, std::size_t frames, float left,
                      float right) noexcept {
    const Float4 gain{left, right, left, right};
    const std::size_t samples = 2 * frames;
    std::size_t i = 0;
    for (; i + 8 <= samples; i += 8) {
        store4(out + i, load4(out + i) + load4(in + i) * gain);
        store4(out + i + 4, load4(out + i + 4) + load4(in + i + 4) * gain);
    }
    for (; i < samples; i += 2) {
        out[i] += in[i] * left;
        out[i + 1] += in[i + 1] * right;
    }
}

// out += in * a gain gliding from `from` to `to` over the frames, reaching
// `to` on the last one.
inline void mixGliding(float* out, const float* in, std::size_t frames, float fromLeft,
                       float fromRight, float toLeft, float toRight) noexcept {
    const float step = 1.0f / static_cast<float>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i + 1) * step;
        out[2 * i] += in[2 * i] * (fromLeft + (toLeft - fromLeft) * t);
        out[2 * i + 1] += in[2 * i + 1] * (fromRight + (toRight - fromRight) * t);
    }
}

// Saturates to -1..1: too loud clips, it never wraps around.
inline void saturate(float* samples, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

// 16-bit samples as float, full scale 32768 as libsndfile reads them.
inline constexpr float kInt16Scale = 1.0f / 32768.0f;

inline void fromInt16(float* out, const std::int16_t* in, std::size_t count) noexcept {
    using Short8 = std::int16_t __attribute__((vector_size(16)));
    using Float8 = float __attribute__((vector_size(32)));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Short8 packed;
        std::memcpy(&packed, in + i, sizeof packed);
        const Float8 wide = __builtin_convertvector(packed, Float8) * kInt16Scale;
        std::memcpy(out + i, &wide, sizeof wide);
    }
    for (; i < count; ++i) out[i] = in[i] * kInt16Scale;
}

// Samples already saturated to -1..1 as 16-bit, rounded to nearest.
inline void toInt16(std::int16_t* out, const float* in, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) {
        const float scaled = in[i] * 32767.0f;
        out[i] = static_cast<std::int16_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
    }
}

}  // namespace platform::sample_ops
