#pragma once
// A seedable pseudo-random source (xoshiro256**) with its own range mapping, so a given seed
// gives the same sequence on every platform and standard library. Not for secrets: use
// SecureRandomBytes for those. Integer ranges are half-open, float ranges closed.

#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    // Seeded from the secure generator.
    Random();
    explicit Random(std::uint64_t seed);

    std::uint64_t NextUInt64();
    // Uniform in [0, bound); 0 when bound is 0. Unbiased.
    std::uint64_t NextBelow(std::uint64_t bound);

    // Uniform integer with min <= r < maxExclusive; min when maxExclusive <= min.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in the closed range between the two bounds (either order).
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [0, 1).
    double NextDouble();

    // For i from 0: swap element i with a uniformly chosen element from i to n - 1.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        int n = static_cast<int>(items.size());
        for (int i = 0; i < n; ++i) {
            int j = Range(i, n);
            if (j != i) std::swap(items[i], items[j]);
        }
    }

    // A uniformly chosen element; the list must not be empty.
    template <class T>
    const T& Choose(const std::vector<T>& items) {
        assert(!items.empty());
        return items[static_cast<std::size_t>(NextBelow(items.size()))];
    }

private:
    std::uint64_t _state[4];
};

}  // namespace engine
