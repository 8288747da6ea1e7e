// What each kind of tween writes: positions, paths, rotations, scales, shakes, colours.

#include <cmath>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tween_testing::TweenFixture;

namespace {

// For values reached part way, where rounding is expected; end values are compared with EXPECT_EQ
// because tweens must land on them exactly.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTweenTest : public TweenFixture {};

TEST_F(TransformTweenTest, SingleAxisMovesKeepTheOtherAxesAsTheyAreNow) {
    GameObject& root = GameObject::Create("Root");
    root.transform().SetPosition({10, 0, 0});
    transform.SetParent(&root.transform(), false);
    // Under a root at x = 10, local x = 1 is world x = 11.
    transform.SetLocalPosition({1, 2, 3});
    Tween::LocalMoveY(transform, 5.0f, 0.5f).SetEase(Ease::Linear);
    Tween::MoveX(transform, 0.0f, 0.5f).SetEase(Ease::Linear);  // world x: from 11 to 0
    app.Step(0.25f);
    // World x is half way from 11 to 0, 5.5, which is -4.5 locally; y is half way from 2 to 5. The
    // two tweens run together, so either one writing the whole position from stored values would
    // undo the other.
    ExpectNear(transform.localPosition(), {-4.5f, 3.5f, 3}, "half way");
    app.Step(0.25f);
    EXPECT_EQ(transform.position().x, 0.0f);
    EXPECT_EQ(transform.localPosition().y, 5.0f);
    EXPECT_EQ(transform.localPosition().z, 3.0f);
}

TEST_F(TransformTweenTest, PathProgressFollowsDistanceWithTheEaseOnTheWholeTrip) {
    // From the current position through (0,3,0) and (4,3,0): 3 + 4 = 7 units.
    struct Sample {
        float time;
        Vec3 expected;
    };
    // With 7 units in 7 s, the time equals the distance covered. The sample at 3 hits the corner,
    // and the one at 5 lies 2 units along the second leg.
    const Sample linear[] = {{1, {0, 1, 0}}, {2, {0, 2, 0}}, {3, {0, 3, 0}}, {5, {2, 3, 0}}, {7, {4, 3, 0}}};
    Tween::LocalPath(transform, {{0, 3, 0}, {4, 3, 0}}, 7.0f).SetEase(Ease::Linear);
    float clock = 0;
    for (const auto& s : linear) {
        // Step takes a frame length while the table holds absolute times.
        app.Step(s.time - clock);
        clock = s.time;
        ExpectNear(transform.localPosition(), s.expected, "linear path");
    }
    EXPECT_EQ(transform.localPosition(), Vec3(4, 3, 0));

    // Quad-out at half time has covered 0.75 of the length: 5.25 units, 2.25 along the second leg.
    transform.SetLocalPosition({0, 0, 0});
    // No ease is set, so the default, quad-out, applies to the trip as a whole and not to each
    // leg.
    Tween::LocalPath(transform, {{0, 3, 0}, {4, 3, 0}}, 2.0f);
    app.Step(1.0f);
    ExpectNear(transform.localPosition(), {2.25f, 3, 0}, "eased path");
}

TEST_F(TransformTweenTest, PathRunsInFullThreeDimensions) {
    // The block arc: up and in front (z = -6), across, and down into the cell.
    transform.SetLocalPosition({0, 0, 0});
    // The legs measure 6 + 8 + 6 = 20 units, so the object covers one unit per second.
    Tween t = Tween::LocalPath(transform, {{0, 0, -6}, {8, 0, -6}, {8, 0, 0}}, 20.0f,
                               {.subdivisionsPerSegment = 10})
                  .SetEase(Ease::Linear);
    app.Step(3.0f);
    ExpectNear(transform.localPosition(), {0, 0, -3}, "first leg");
    // Ten seconds in: 6 units for the first leg and 4 of the 8 across.
    app.Step(7.0f);
    ExpectNear(transform.localPosition(), {4, 0, -6}, "middle");
    app.Step(10.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(transform.localPosition(), Vec3(8, 0, 0));
}

TEST_F(TransformTweenTest, RotationCountsPast360AndTheRelativeFormAdds) {
    transform.SetLocalRotationZ(90);
    Tween::LocalRotateZ(transform, 540.0f, 1.0f).SetEase(Ease::Linear);
    app.Step(0.5f);
    // Half way between 90 and 540. Reducing the target to 180 or taking the shortest way round
    // would give 135 instead.
    EXPECT_FLOAT_EQ(transform.localRotationZ(), 315.0f);
    app.Step(0.5f);
    EXPECT_EQ(transform.localRotationZ(), 540.0f);

    transform.SetLocalRotationZ(30);
    Tween::LocalRotateZBy(transform, -90.0f, 0.3f).SetEase(Ease::Linear);
    Frames(3, 0.1f);
    // 30 - 90, kept negative and not wrapped to 300.
    EXPECT_EQ(transform.localRotationZ(), -60.0f);
}

TEST_F(TransformTweenTest, ScaleUniformAndPerAxis) {
    transform.SetLocalScale(2.0f);
    Tween::Scale(transform, 1.0f, 0.2f);
    Frames(2, 0.1f);
    EXPECT_EQ(transform.localScale(), Vec3(1, 1, 1));
    // A scale of 0 on one axis is a valid target and must be reached exactly.
    Tween::Scale(transform, Vec3{0, 2, 1}, 0.2f);
    Frames(2, 0.1f);
    EXPECT_EQ(transform.localScale(), Vec3(0, 2, 1));
}

TEST_F(TransformTweenTest, ShakeWandersWithinItsStrengthAndReturnsExactlyToTheStart) {
    const Vec3 start{1.5f, -2.25f, 0.5f};
    transform.SetPosition(start);
    Tween t =
        Tween::ShakePosition(transform, 0.4f, {0.1f, 0.1f, 0}, {.vibrato = 10, .randomness = 90, .seed = 42});
    bool moved = false;
    // Nineteen frames cover 0.38 of the 0.4 s, so the shake is still running at each sample; the
    // step after the loop ends it.
    for (int i = 0; i < 19; ++i) {
        app.Step(0.02f);
        Vec3 offset = transform.position() - start;
        // The small slack covers rounding in the subtraction, while z has no strength and must not
        // change at all.
        EXPECT_LE(std::abs(offset.x), 0.1f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.1f + 1e-5f);
        EXPECT_EQ(offset.z, 0.0f);
        // Without this, a shake that never moves would pass the limits above.
        moved = moved || offset.Length() > 0.01f;
    }
    app.Step(0.02f);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(transform.position(), start);
}

TEST_F(TransformTweenTest, ShakeIsTheSameForTheSameSeed) {
    // Runs one shake from the origin to its end, 20 frames of 0.02 s, so no earlier shake is still
    // writing the position when the next trace begins.
    auto trace = [&](std::optional<std::uint64_t> seed) {
        transform.SetPosition({0, 0, 0});
        ShakeOptions options;
        options.seed = seed;
        Tween::ShakePosition(transform, 0.4f, {0.1f, 0.1f, 0}, options);
        std::vector<Vec3> positions;
        for (int i = 0; i < 20; ++i) {
            app.Step(0.02f);
            positions.push_back(transform.position());
        }
        return positions;
    };
    EXPECT_EQ(trace(7), trace(7));
    EXPECT_NE(trace(7), trace(8));
    // Without a seed, the manager's seedable source decides.
    TweenManager::Of(app).SetRandomSeed(99);
    auto first = trace(std::nullopt);
    // Seeded again because the first unseeded shake has already drawn from the source.
    TweenManager::Of(app).SetRandomSeed(99);
    EXPECT_EQ(trace(std::nullopt), first);
}

TEST_F(TransformTweenTest, ShakeWithSnappingAndWithoutFadeKeepsWholeUnits) {
    transform.SetPosition({0, 0, 0});
    Tween::ShakePosition(transform, 1.0f, {3, 3, 0},
                         {.vibrato = 4, .snapping = true, .fadeOut = false, .seed = 1});
    for (int i = 0; i < 10; ++i) {
        app.Step(0.1f);
        Vec3 p = transform.position();
        // The shake starts from the origin, so the position is the offset itself and must equal
        // its rounded value.
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
    // Without fading, the offsets don't shrink towards the end, so the return to the start has to
    // come from the completion.
    EXPECT_EQ(transform.position(), Vec3(0, 0, 0));
}

// Stands in for a sprite or text and for a UI rectangle, by the members the tweens look for.
class Tinted : public Component {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    Vec2 anchoredPosition() const { return _anchored; }
    void SetAnchoredPosition(Vec2 p) { _anchored = p; }

private:
    Color _color{1, 0, 0, 1};
    Vec2 _anchored{0, 120};
};

TEST_F(TransformTweenTest, ColourFadeAndAnchoredPositionOfAnyComponentWithThoseMembers) {
    Tinted& tinted = go.AddComponent<Tinted>();
    Tween::Fade(tinted, 0.0f, 0.1f);
    // The delay and duration add up to 0.6 s, which the 1 + 5 frames below cover.
    Tween::AnchorPosY(tinted, -210.0f, 0.4f).SetDelay(0.2f).SetEase(Ease::OutBack);
    Frames(1, 0.1f);
    // The fade changes alpha and leaves the red untouched.
    EXPECT_EQ(tinted.color(), (Color{1, 0, 0, 0}));
    // Started once the fade has finished, so two tweens don't write the same colour.
    Tween::ColorTo(tinted, Color{0, 0, 1, 1}, 0.1f);
    Frames(5, 0.1f);
    EXPECT_EQ(tinted.color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(tinted.anchoredPosition(), Vec2(0, -210));
    // Kill returns how many tweens it stopped, and the finished ones no longer count.
    EXPECT_EQ(Tween::Kill(tinted), 0);

    // Killing by the component stops its tweens; the transform's are untouched.
    Tween::Fade(tinted, 0.5f, 1.0f);
    Tween::LocalMoveX(transform, 1.0f, 1.0f);
    EXPECT_EQ(Tween::Kill(tinted), 1);
    EXPECT_TRUE(Tween::IsTweening(transform));
}

TEST_F(TransformTweenTest, GetterSetterTweensMayNameATargetForKillAndSafeMode) {
    Vec3 value{0, 0, 0};
    GameObject& owner = GameObject::Create("Owner");
    // The lambdas refer to a local variable, which gives the manager no object to watch; SetTarget
    // ties the tween to the owner's lifetime.
    Tween t =
        Tween::To([&] { return value; }, [&](Vec3 v) { value = v; }, Vec3{2, 4, 6}, 1.0f).SetTarget(owner);
    app.Step(0.25f);
    EXPECT_TRUE(Tween::IsTweening(owner));
    Destroy(owner);
    // With the 0.25 s already run, these frames would complete the 1 s tween if destroying the
    // owner hadn't ended it.
    Frames(3, 0.25f);
    EXPECT_TRUE(t.IsKilled());
    // The value stays where it was when the tween was killed and doesn't jump to the end.
    EXPECT_NE(value, (Vec3{2, 4, 6}));
}

TEST_F(TransformTweenTest, AnEmptyReferenceGivesATweenThatEndsAtOnce) {
    Ref<Transform> none;
    Tween t = Tween::LocalMoveY(none, 1.0f, 1.0f);
    app.Step(0.1f);
    // The tween ends as killed on the first step, well before its 1 s duration, and the caller
    // still gets a handle it can query.
    EXPECT_TRUE(t.IsKilled());
}

}  // namespace
