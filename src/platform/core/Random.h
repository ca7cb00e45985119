#pragma once
// Random: the engine's one seedable generator. Integer ranges exclude the upper bound; float
// ranges include it.
#include <cstdint>
#include <random>

namespace tl {

class Random {
  public:
    explicit Random(std::uint64_t seed = 5489u) : gen_(seed) {}
    /// Restarts the sequence from a seed.
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Integer in [min, max); returns min when max <= min.
    int range(int min, int max);
    /// Float in [min, max] (either order).
    float range(float min, float max);
    /// Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace tl
