#pragma once
// Measures of rendered sound for tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcmtest {

/// Root mean square of samples [from, to) of signed 16-bit PCM, 0..1; 0 for an empty range.
inline double rms(const std::vector<std::int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    return std::sqrt(sum / double(to - from));
}

}  // namespace pcmtest
