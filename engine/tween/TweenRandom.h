#pragma once
// Internal: the small seedable random source behind shakes (SplitMix64), so a shake is the
// same for the same seed on every platform.

#include <cstdint>

namespace engine::detail {

class TweenRandom {
public:
    explicit TweenRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high).
    float Range(float low, float high) {
        const float unit = static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
        return low + (high - low) * unit;
    }

private:
    std::uint64_t _state;
};

}  // namespace engine::detail
