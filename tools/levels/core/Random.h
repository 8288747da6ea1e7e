#pragma once
// A small seeded random source (SplitMix64) whose sequence is the same on every platform and
// standard library, so a generator seed always yields the same levels.

#include <cstdint>
#include <utility>
#include <vector>

namespace KelvadoLevels {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high]; low when high < low.
    int Between(int low, int high) {
        if (high <= low) return low;
        auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(Next() % span);
    }
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Next() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint64_t _state;
};

// Mixes a seed with a number (a level number, an attempt) into an independent seed.
inline std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t value) {
    SeededRandom random(seed ^ (value * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull));
    return random.Next();
}

}  // namespace KelvadoLevels
