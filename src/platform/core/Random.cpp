#include "platform/core/Random.h"

#include <algorithm>
#include <limits>

namespace tl {

// The standard distributions are not specified bit for bit, so two standard libraries draw
// different numbers from the same seed. Ranges are mapped here from the generator's raw output,
// which the standard does fix, so a seeded run repeats on every platform and toolchain.
int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Values below `threshold` would make the low residues more likely; they are drawn again.
    const std::uint64_t threshold = (std::numeric_limits<std::uint64_t>::max() - span + 1) % span;
    std::uint64_t r = gen_();
    while (r < threshold) r = gen_();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    // Closed interval: draw from [0, 1] inclusive.
    std::uint64_t bits = gen_() >> 40;  // 24 random bits
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

}  // namespace tl
