/*
 * Expands one 64-bit seed into four state words and derives every draw from NextUInt64. Integer
 * ranges and Value go through NextBelow, which may consume more than one raw output, so adding,
 * removing or reordering calls shifts the values that follow for a given seed.
 */
#include "engine/util/Random.h"

#include "engine/util/SecureRandom.h"

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// `k` must be from 1 to 63; a shift by 64 would be undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SecureSeed() {
    std::uint64_t seed = 0;
    FillSecureRandom(&seed, sizeof seed);
    return seed;
}

}  // namespace

Random::Random() : Random(SecureSeed()) {}

Random::Random(std::uint64_t seed) {
    // `seed` is a by-value copy that advances on each call. The four outputs are distinct, so the
    // state can never be all zero, from which the generator would not escape.
    for (auto& word : _state) word = SplitMix64(seed);
}

std::uint64_t Random::NextUInt64() {
    std::uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

std::uint64_t Random::NextBelow(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the high half of a 128-bit product, rejecting the few
    // low halves that would bias the result.
    unsigned __int128 product = static_cast<unsigned __int128>(NextUInt64()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // Unsigned wrap makes this 2^64 mod bound; for bound 3 it is 1, so only a low half of 0 is
        // redrawn. The division runs only when low < bound.
        std::uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(NextUInt64()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<std::uint64_t>(product >> 64);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first keeps the span from overflowing, as it would from INT_MIN to INT_MAX.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextBelow(span)));
}

float Random::Value() {
    // 2^24 + 1 equally likely steps cover [0, 1] with both ends, exactly representable as floats.
    constexpr std::uint64_t kSteps = (1u << 24);
    return static_cast<float>(NextBelow(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    float r = lo + (hi - lo) * Value();
    // Rounding can step just outside the interval; the bounds are part of it.
    return r < lo ? lo : r > hi ? hi : r;
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double Random::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

}  // namespace engine
