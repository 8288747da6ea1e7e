#pragma once
// Small option types shared by every tween: how loops repeat, which clock drives a tween, and
// the settings of path and shake tweens.

#include <cstdint>
#include <optional>

namespace engine {

enum class LoopType {
    Restart,  // every loop plays from the start value again
    Yoyo,     // every other loop plays backwards
};

enum class UpdateType {
    Normal,    // once per frame, scaled game time
    Fixed,     // once per fixed step, ignoring the global time scale
    Unscaled,  // once per frame, real (unscaled) time
};

struct PathOptions {
    // Samples per segment when measuring the path. Straight segments measure exactly at any
    // count; the setting is kept so paths read the way they were authored.
    int subdivisionsPerSegment = 10;
};

struct ShakeOptions {
    int vibrato = 10;                   // direction changes per second
    float randomness = 90;              // largest deviation of each new direction, in degrees (0..180)
    bool snapping = false;              // round every position to whole units
    bool fadeOut = true;                // the amplitude falls linearly to 0 over the shake
    std::optional<std::uint64_t> seed;  // without one, the manager's random source picks it
};

const char* ToString(LoopType type);
const char* ToString(UpdateType type);

}  // namespace engine
