/*
 * Checks the easing functions in three ways: against a table of known values, at the exact ends,
 * and through the symmetries that tie the In, Out and In-Out forms of a family together. The table
 * pins down the absolute shape at a few points, while the symmetry test samples the whole range
 * and so catches errors between them. The closing test covers the adjustable overshoot and the
 * default ease.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values of the standard closed forms (easings.net), worked out by hand.
const EaseCase kPublished[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(EaseTest, MatchesThePublishedValues) {
    // The table has seven decimals at most, hence the tolerance. An entry can be recomputed by
    // hand: OutBounce at 0.2 is still in its first arc, 7.5625 * 0.2 * 0.2 = 0.3025.
    for (const auto& c : kPublished)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << ToString(c.ease) << " at " << c.t;
}

// Kept by hand: an ease added to the enum is not tested at its ends until it is listed here.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease e : kAll) {
        // Compared without tolerance because some closed forms miss the ends on their own: the
        // exponential 2^(10t - 10) gives about 0.00098 at t = 0, not 0.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << ToString(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << ToString(e);
    }
}

// Out is In mirrored, and In-Out is In squeezed into the first half: a wrong sign or constant in
// any of the three forms of a family breaks one of these.
TEST(EaseTest, FamiliesAreMirrorImagesOfTheirInForm) {
    // The columns must stay in the order In, Out, In-Out, since the checks below pick the forms by
    // index.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        for (float t = 0.05f; t < 1; t += 0.1f) {
            // For quad at t = 0.25 this reads 1 - 0.75 * 0.75 = 0.4375.
            EXPECT_NEAR(EaseValue(f[1], t), 1 - EaseValue(f[0], 1 - t), 1e-5f)
                << ToString(f[1]) << " at " << t;
            // In-Out is compared with itself turned about its midpoint (0.5, 0.5), which holds for
            // back and elastic too.
            EXPECT_NEAR(EaseValue(f[2], t), 1 - EaseValue(f[2], 1 - t), 1e-5f)
                << ToString(f[2]) << " at " << t;
        }
        // Back's in-out form uses a wider overshoot than its in form, so only the others halve exactly.
        if (f[0] == Ease::InBack || f[0] == Ease::InElastic) continue;
        // Stays below one half, where 2t is still a valid input for the In form. Quad at 0.25
        // gives 0.25 / 2 = 0.125, as in the table.
        for (float t = 0.05f; t < 0.5f; t += 0.1f)
            EXPECT_NEAR(EaseValue(f[2], t), EaseValue(f[0], 2 * t) / 2, 1e-5f)
                << ToString(f[2]) << " at " << t;
    }
}

TEST(EaseTest, BackOvershootIsTheStandardConstantAndCanBeChanged) {
    EXPECT_FLOAT_EQ(engine::kBackOvershoot, 1.70158f);
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    // With no overshoot, out-back is out-cubic.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), EaseValue(Ease::OutCubic, 0.5f), 1e-6f);
    // At 0.7 the default overshoot gives about 1.08, past the target before it settles back to 1.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
}

}  // namespace
