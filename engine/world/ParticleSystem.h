#pragma once
// A simple particle emitter: bursts and a steady rate from a point, box or circle shape, with
// lifetime, speed, size, gravity, a colour fade over life and texture-sheet tiles. It is
// stepped by the world simulation (tween phase) and is deterministic for a given seed.
// A non-looping system stops by itself once its duration is over and its particles are gone.
// Only while it plays or has particles alive is it stepped at all.

#include <cstdint>
#include <vector>

#include "engine/util/Random.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/Sprite.h"
#include "engine/world/WorldSimulation.h"

namespace engine {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

enum class ParticleShapeType { Point, Box, Circle };
enum class ParticleSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleMainModule {
    float duration = 1;
    bool loop = false;
    float startDelay = 0;
    float startLifetimeMin = 1, startLifetimeMax = 1;
    float startSpeedMin = 2, startSpeedMax = 2;
    float startSizeMin = 0.2f, startSizeMax = 0.2f;
    float startRotationMin = 0, startRotationMax = 0;  // degrees
    Color startColor;
    float gravityModifier = 0;  // multiples of 9.81 units/s² downwards
    ParticleSpace simulationSpace = ParticleSpace::Local;
    bool useUnscaledTime = false;
    bool playOnAwake = false;
    int maxParticles = 1000;
};

struct ParticleEmissionModule {
    float rateOverTime = 0;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
};

// Points are emitted inside the shape (box of size `scale`, or circle of `radius` scaled) and
// move in a random direction in the xy plane, or along local +y within `arcDegrees` of it when
// `directional` is set. `rotation` (degrees about x, y, z) turns the shape, so a box can put
// its depth along the vertical.
struct ParticleShapeModule {
    ParticleShapeType type = ParticleShapeType::Point;
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    float radius = 0.5f;
    bool directional = false;
    float arcDegrees = 30;
};

struct ParticleTextureSheetModule {
    int numTilesX = 1, numTilesY = 1;
    // The first tile as a fraction of the sheet in [0, 1]; values outside (or not finite, as
    // from a division by zero on a one-tile sheet) are clamped, so one tile always uses frame 0.
    float startFrame = 0;
    int tileCount() const;
    int StartTile() const;
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Color start{1, 1, 1, 1};  // multiplies the start colour at birth
    Color end{1, 1, 1, 0};    // and at death
};

struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    float start = 1, end = 1;
};

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float startSize = 0.2f;
    float rotation = 0;
    Color startColor;
    int tile = 0;
};

class ParticleSystem : public Renderer2D, private ISimulated {
public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleTextureSheetModule textureSheetAnimation;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    // The image drawn for each particle (split into sheet tiles); none draws a soft dot.
    Sprite sprite;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Playing from Play until a non-looping system has finished its duration and its
    // particles have died, or until Stop.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    // Playing, or particles still alive (of this system or, optionally, its descendants).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float time() const { return _time; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

    // A fixed seed makes every Play repeat the same effect; by default each play continues the
    // system's own seeded sequence (still reproducible run to run).
    void SetRandomSeed(std::uint32_t seed);

    // Advances the simulation by dt seconds (the world simulation calls this every frame).
    void Step(float dt);

    // Drawing helpers: world position, size and colour of a particle now.
    Vec3 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Simulate(float scaledDt, float unscaledDt) override;
    void PlaySelf();
    void UpdateSimulationEntry();
    void Advance(float dt);
    void Run(float dt);
    void Emit(int count);
    std::vector<ParticleSystem*> WithChildren(bool withChildren) const;

    std::vector<Particle> _particles;
    Random _random{0x5eed};
    std::uint32_t _seed = 0;
    bool _fixedSeed = false;
    bool _playing = false, _emitting = false;
    bool _enabledInWorld = false;  // between OnEnable and OnDisable
    bool _simulated = false;       // listed in the world simulation
    float _time = 0, _delayLeft = 0, _emitCarry = 0;
    std::size_t _nextBurst = 0;
};

}  // namespace engine
