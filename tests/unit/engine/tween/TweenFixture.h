#pragma once
// A running app with one object to animate, stepped frame by frame.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace tween_testing {

class TweenFixture : public ::testing::Test {
protected:
    engine::App app;
    engine::GameObject& go = engine::GameObject::Create("Block");
    engine::Transform& transform = go.transform();

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) app.Step(dt);
    }
    // Steps until `done` holds; returns the number of the frame on which it first did (0 if it
    // already held, -1 if it never did within `limit` frames).
    int FramesUntil(const std::function<bool()>& done, float dt, int limit = 1000) {
        if (done()) return 0;
        for (int frame = 1; frame <= limit; ++frame) {
            app.Step(dt);
            if (done()) return frame;
        }
        return -1;
    }
};

}  // namespace tween_testing
