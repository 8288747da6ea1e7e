/*
 * Drives particle systems through their life: playing, emitting a burst, ageing, stopping and
 * leaving the simulation. Tests about playback advance whole app frames of 0.05 s, while tests
 * about a single emission call Step on the system directly. Step(0) emits the burst due at time 0
 * without ageing or moving it, which gives an exact starting state to compare with a later step.
 * Most numbers follow from the fixture's burst of 12 particles, its 0.5 s duration and its 0.4 s
 * particle life.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/WorldSimulation.h"

using namespace engine;

namespace {

constexpr float kDt = 0.05f;

struct ParticleFixture : ::testing::Test {
    App app;
    // Builds a system that is not yet playing, so a test can still adjust its modules before
    // calling Play. The minimum and maximum life are equal, which makes all 12 particles of a
    // burst end together. The duration is longer than that life, so a single burst is gone by the
    // time the system ends.
    ParticleSystem& Burst(const char* name, Transform* parent = nullptr) {
        auto& ps = GameObject::Create(name, parent).AddComponent<ParticleSystem>();
        ps.main.duration = 0.5f;
        ps.main.startLifetimeMin = ps.main.startLifetimeMax = 0.4f;
        ps.emission.bursts = {{0, 12}};
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Step(kDt);
    }
};

TEST_F(ParticleFixture, ABurstEndsByItself) {
    auto& ps = Burst("Match");
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 12);
    Frames(9);  // 0.5 s: the duration is over and the particles (0.4 s) are gone
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFixture, ALoopingSystemKeepsEmittingUntilStopped) {
    auto& ps = Burst("Sparkle");
    ps.main.loop = true;
    ps.Play();
    // 30 frames are 1.5 s, far beyond the 0.4 s life of the first burst, so any particle alive
    // here comes from a later pass of the loop.
    Frames(30);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive()) << "stopping lets the living particles finish";
    // 0.5 s without emission is longer than any remaining 0.4 s life.
    Frames(10);
    EXPECT_FALSE(ps.IsAlive());
}

// An idle system is not stepped at all; it joins the frame's simulation while it plays or has
// particles alive (also while disabled and enabled again), and leaves once it has finished.
TEST_F(ParticleFixture, OnlyASystemWithSomethingToDoIsStepped) {
    // Counts afresh at each call, so the effect of Play, Stop or SetEnabled is visible without
    // running a frame in between.
    auto stepped = [&] { return WorldSimulation::For(app).count(); };
    auto& ps = Burst("Match");
    auto& looping = Burst("Sparkle");
    looping.main.loop = true;
    Frames(2);
    EXPECT_EQ(stepped(), 0);
    ps.Play();
    EXPECT_EQ(stepped(), 1);
    ps.SetEnabled(false);
    EXPECT_EQ(stepped(), 0);
    ps.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 12);
    ps.Stop();
    EXPECT_EQ(stepped(), 1) << "its particles live on";
    // 0.45 s, enough for the particles left after Stop to reach the end of their 0.4 s.
    Frames(9);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(stepped(), 0);
    looping.Play();
    Frames(3);
    // Clearing removes the particles together with the emission, so the system leaves at once
    // instead of waiting for them to die.
    looping.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(stepped(), 0);
    // Set on a finished system: nothing starts until the object is switched off and on again,
    // which counts as a new awakening.
    ps.main.playOnAwake = true;
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    EXPECT_EQ(stepped(), 1);
}

TEST_F(ParticleFixture, PlayAndStopReachChildSystems) {
    auto& parent = Burst("Lock");
    auto& child = Burst("Dust", &parent.transform());
    // Without arguments Play includes the child systems; passing false, as further down, limits it
    // to the parent.
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.isPlaying());
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleFixture, StartFrameMapsTheFractionToATileAndOneTileUsesFrameZero) {
    ParticleTextureSheetModule sheet;
    sheet.numTilesX = 2;
    sheet.numTilesY = 2;
    // The game sets startFrame = k / (tiles - 1) for colour k.
    for (int k = 0; k < 4; ++k) {
        // For k = 2 the fraction is 2/3, which must give tile 2 of 0 to 3 despite the rounding of
        // the division.
        sheet.startFrame = static_cast<float>(k) / 3.0f;
        EXPECT_EQ(sheet.StartTile(), k);
    }
    sheet.numTilesX = sheet.numTilesY = 1;
    // With one tile the caller's k / (tiles - 1) divides by zero, giving infinity or NaN. These
    // must give tile 0 as well.
    for (float f : {0.0f, 0.7f, 3.0f / 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        sheet.startFrame = f;
        EXPECT_EQ(sheet.StartTile(), 0) << f;
    }
}

TEST_F(ParticleFixture, ParticlesStartOnTheConfiguredTileWithTheStartColour) {
    auto& ps = Burst("Recolor");
    ps.textureSheetAnimation.numTilesX = 4;
    ps.textureSheetAnimation.startFrame = 2.0f / 3.0f;
    ps.main.startColor = {1, 0, 0, 1};
    ps.Play();
    Frames(1);
    ASSERT_GT(ps.particleCount(), 0);
    EXPECT_EQ(ps.particles()[0].tile, 2);
    EXPECT_EQ(ps.CurrentColor(ps.particles()[0]), (Color{1, 0, 0, 1}));
}

TEST_F(ParticleFixture, AFixedSeedRepeatsTheSameEffect) {
    auto& a = Burst("A");
    auto& b = Burst("B");
    // Both seeds are set before Play, so that they govern the first burst. The velocities are then
    // compared exactly, without a tolerance.
    a.SetRandomSeed(7);
    b.SetRandomSeed(7);
    a.Play();
    b.Play();
    Frames(2);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
    }
}

TEST_F(ParticleFixture, BoxShapeEmitsInsideItsScaledBoxAndGravityPullsDown) {
    auto& ps = Burst("Dust");
    ps.shape.type = ParticleShapeType::Box;
    ps.shape.scale = {2, 0.5f, 4};
    ps.shape.rotation = {90, 0, 0};  // depth becomes the vertical extent
    // With no starting speed, the positions after Step(0) come from the shape alone.
    ps.main.startSpeedMin = ps.main.startSpeedMax = 0;
    ps.main.gravityModifier = 1;
    ps.SetRandomSeed(3);
    ps.Play();
    // The turn of 90 degrees about x moves the z scale of 4 into y, so y lies within 2 of the
    // centre, while x keeps its scale of 2 and stays within 1.
    ps.Step(0);
    float minY = 1e9f, maxY = -1e9f;
    for (const Particle& p : ps.particles()) {
        EXPECT_LE(std::abs(p.position.x), 1.0f);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    EXPECT_LE(maxY, 2.0f);
    EXPECT_GT(maxY - minY, 1.0f) << "the box's depth scale spreads them vertically";
    float y0 = ps.particles()[0].position.y;
    ps.Step(0.1f);
    EXPECT_LT(ps.particles()[0].position.y, y0);
}

TEST_F(ParticleFixture, ColourFadesOverLife) {
    auto& ps = Burst("Fade");
    ps.colorOverLifetime.enabled = true;
    ps.Play();
    ps.Step(0);
    ASSERT_GT(ps.particleCount(), 0);
    EXPECT_FLOAT_EQ(ps.CurrentColor(ps.particles()[0]).a, 1);
    // 0.2 s is half of the 0.4 s life, so the fade from 1 has reached 0.5.
    ps.Step(0.2f);
    EXPECT_NEAR(ps.CurrentColor(ps.particles()[0]).a, 0.5f, 1e-4f);
}

TEST_F(ParticleFixture, MaxParticlesCapsEmission) {
    auto& ps = Burst("Capped");
    ps.main.maxParticles = 5;
    ps.Play();
    ps.Step(0);
    // The burst asks for 12 particles, and the cap lets 5 through.
    EXPECT_EQ(ps.particleCount(), 5);
}

}  // namespace
