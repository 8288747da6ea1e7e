/*
 * Samples keyframe tracks and builds ready-made clips from them. Sampling uses a binary search, so
 * keys must be in ascending time; the factories append them in that order for a positive length.
 * Each factory makes one track with an empty path, which targets the animated object itself.
 */
#include "engine/world/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationKey AnimationTrack::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // Finds the first key later than `t`. For a `t` strictly between the end keys, that key exists
    // and has a predecessor.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    // `f` is the fraction of the way from `a` to `b`: with keys at 1 and 3, t = 1.5 gives 0.25.
    float span = b.time - a.time, f = span > 0 ? (t - a.time) / span : 1;
    AnimationKey out{t, {}};
    for (int i = 0; i < 4; ++i) out.value[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

AnimationClip AnimationClip::Bounce(std::string name, Vec3 rest, float peak, float length, bool loop) {
    AnimationClip clip{std::move(name), length, loop, {}, {}};
    clip.Add({"", AnimatedProperty::LocalScale,
              {AnimationKey::Of(0, rest), AnimationKey::Of(length * 0.5f, rest * peak), AnimationKey::Of(length, rest)}});
    return clip;
}

AnimationClip AnimationClip::Shake(std::string name, Vec3 rest, float amplitude, int shakes, float length) {
    AnimationClip clip{std::move(name), length, false, {}, {}};
    AnimationTrack track{"", AnimatedProperty::LocalPosition, {AnimationKey::Of(0, rest)}};
    shakes = std::max(shakes, 1);
    for (int i = 1; i <= shakes; ++i) {
        // Dividing by shakes + 1 keeps the swings clear of both ends. Three shakes over length 1
        // peak at 0.25, 0.5 and 0.75, with offsets of +1, -2/3 and +1/3 of the amplitude.
        float t = length * static_cast<float>(i) / static_cast<float>(shakes + 1);
        float decay = 1.0f - static_cast<float>(i - 1) / static_cast<float>(shakes);
        float side = (i % 2) ? 1.0f : -1.0f;
        track.keys.push_back(AnimationKey::Of(t, rest + Vec3{side * amplitude * decay, 0, 0}));
    }
    track.keys.push_back(AnimationKey::Of(length, rest));
    clip.Add(std::move(track));
    return clip;
}

AnimationClip AnimationClip::Tint(std::string name, Color from, Color to, float length, bool loop) {
    AnimationClip clip{std::move(name), length, loop, {}, {}};
    clip.Add({"", AnimatedProperty::SpriteColor, {AnimationKey::Of(0, from), AnimationKey::Of(length, to)}});
    return clip;
}

AnimationClip AnimationClip::Hold(std::string name, Vec3 restScale, float length) {
    AnimationClip clip{std::move(name), length, true, {}, {}};
    // One key is enough, as Sample returns it for times before and after it alike.
    clip.Add({"", AnimatedProperty::LocalScale, {AnimationKey::Of(0, restScale)}});
    return clip;
}

}  // namespace engine
