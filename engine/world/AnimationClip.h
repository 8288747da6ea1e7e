#pragma once
// Small animation clips defined in code: keyframed tracks on the local position, scale,
// rotation or sprite colour of the animated object or one of its children, plus free-form
// tracks. Ready-made clips cover the usual board effects (bounce, shake, tint, pulse).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class AnimatedProperty { LocalPosition, LocalScale, LocalRotationZ, SpriteColor };

struct AnimationKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    static AnimationKey Of(float time, Vec3 v) { return {time, {v.x, v.y, v.z, 0}}; }
    static AnimationKey Of(float time, float v) { return {time, {v, 0, 0, 0}}; }
    static AnimationKey Of(float time, Color c) { return {time, {c.r, c.g, c.b, c.a}}; }
};

struct AnimationTrack {
    std::string path;  // child path from the animated object ("" is the object itself)
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<AnimationKey> keys;  // ascending time; values between keys are interpolated linearly
    // Values at time t (clamped to the first and last key).
    AnimationKey Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    // Called with the clip time on every evaluation, for anything the tracks cannot express.
    std::function<void(GameObject& target, float time)> custom;

    AnimationClip& Add(AnimationTrack track) {
        tracks.push_back(std::move(track));
        return *this;
    }

    // Scale from `rest` up to `rest * peak` and back.
    static AnimationClip Bounce(std::string name, Vec3 rest, float peak, float length, bool loop = false);
    // Decaying horizontal shake around `rest`, `shakes` swings wide at most `amplitude`.
    static AnimationClip Shake(std::string name, Vec3 rest, float amplitude, int shakes, float length);
    // Sprite colour from one tint to another.
    static AnimationClip Tint(std::string name, Color from, Color to, float length, bool loop = false);
    // Holds a pose (an idle state).
    static AnimationClip Hold(std::string name, Vec3 restScale, float length = 1);
};

}  // namespace engine
