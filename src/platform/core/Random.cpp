#include "platform/core/Random.h"

#include <algorithm>

namespace tl {

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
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
