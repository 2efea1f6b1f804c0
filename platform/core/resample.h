// Rate conversion of whole sounds when they are loaded, so that the mixer's
// hot path only ever steps through samples already at the buffers' rate.
#pragma once

#include <vector>

namespace platform {

// Converts interleaved stereo samples from one rate to another with a
// windowed-sinc filter that keeps everything below the lower Nyquist
// frequency and removes what would alias. Equal rates return the input.
// The filter grows with the ratio of the rates and the output with toRate /
// fromRate: callers keep both rates within the loader's bounds.
std::vector<float> resampleStereo(const std::vector<float>& stereo, int fromRate, int toRate);

}  // namespace platform
