/*
 * Emits, moves and retires particles, and answers what the drawing code needs to know about each.
 * Play resets the clock and burst cursor; each Step then ages the living particles in Advance,
 * emits what is due through Run and Emit, and finally updates the system's entry in the world
 * simulation. Playing, emitting and having particles alive are separate conditions: a non-looping
 * system stops emitting at its duration but plays on until its last particle dies. Random draws
 * come from one sequence, so their order is part of what makes an effect repeatable.
 */
#include "engine/world/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// Rotates about x, then y, then z. With degrees.x = 90, the point (0, 0, 1) becomes (0, -1, 0),
// which is how a box's depth ends up vertical.
Vec3 RotateEuler(Vec3 p, Vec3 degrees) {
    auto rot = [](float& a, float& b, float deg) {
        float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
        float na = c * a - s * b, nb = s * a + c * b;
        a = na;
        b = nb;
    };
    rot(p.y, p.z, degrees.x);
    rot(p.z, p.x, degrees.y);
    rot(p.x, p.y, degrees.z);
    return p;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

int ParticleTextureSheetModule::tileCount() const { return std::max(numTilesX, 1) * std::max(numTilesY, 1); }

int ParticleTextureSheetModule::StartTile() const {
    int tiles = tileCount();
    if (tiles <= 1 || !std::isfinite(startFrame)) return 0;
    float f = std::clamp(startFrame, 0.0f, 1.0f);
    // On a 4x2 sheet, 0.5 gives tile 4; 1.0 gives 8, which the minimum brings back to the last
    // tile, 7.
    return std::min(tiles - 1, static_cast<int>(std::floor(f * static_cast<float>(tiles))));
}

void ParticleSystem::Awake() {
    // Distinct but reproducible sequences for systems created in the same order.
    _random = Random(0x9E3779B97F4A7C15ull ^ GetInstanceID());
}

void ParticleSystem::OnEnable() {
    // Set before PlaySelf, whose UpdateSimulationEntry call reads it. A system that was still
    // playing when disabled resumes where it was instead of restarting.
    _enabledInWorld = true;
    if (main.playOnAwake && !_playing) PlaySelf();
    UpdateSimulationEntry();
}

void ParticleSystem::OnDisable() {
    _enabledInWorld = false;
    UpdateSimulationEntry();
}

// Only a system with something to step (playing, or particles still alive) is in the world
// simulation: an idle one costs nothing per frame.
void ParticleSystem::UpdateSimulationEntry() {
    bool wanted = _enabledInWorld && (_playing || !_particles.empty());
    // Keeps Add and Remove strictly paired, so callers may call this after any change without
    // checking first.
    if (wanted == _simulated) return;
    _simulated = wanted;
    if (wanted) WorldSimulation::For(app()).Add(*this, *this);
    else WorldSimulation::For(app()).Remove(*this);
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    _seed = seed;
    _fixedSeed = true;
    _random = Random(seed);
}

std::vector<ParticleSystem*> ParticleSystem::WithChildren(bool withChildren) const {
    // The cast lets the const IsAlive share this helper with the methods that modify the systems.
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : WithChildren(withChildren)) ps->PlaySelf();
}

// Restarts the clock but leaves living particles alone, so replaying overlaps the earlier effect
// unless Clear is called.
void ParticleSystem::PlaySelf() {
    if (_fixedSeed) _random = Random(_seed);
    _playing = true;
    _emitting = true;
    _time = 0;
    _delayLeft = std::max(main.startDelay, 0.0f);
    _emitCarry = 0;
    _nextBurst = 0;
    // Run walks the bursts with a single forward cursor, so they must be in time order. Bursts
    // edited during play are not sorted again until the next Play.
    std::sort(emission.bursts.begin(), emission.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    UpdateSimulationEntry();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        // With StopEmitting, living particles keep the system in the simulation until they die,
        // though isPlaying() is already false.
        ps->_playing = false;
        ps->_emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->_particles.clear();
        ps->UpdateSimulationEntry();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : WithChildren(withChildren)) {
        ps->_particles.clear();
        ps->UpdateSimulationEntry();
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* ps : WithChildren(withChildren))
        if (ps->_playing || !ps->_particles.empty()) return true;
    return false;
}

void ParticleSystem::Simulate(float scaledDt, float unscaledDt) { Step(main.useUnscaledTime ? unscaledDt : scaledDt); }

void ParticleSystem::Emit(int count) {
    // Negative when maxParticles was lowered below the living count; the loop then adds nothing
    // and existing particles stay.
    int room = std::max(main.maxParticles, 0) - static_cast<int>(_particles.size());
    count = std::min(count, room);
    Mat4 toWorld = transform().localToWorldMatrix();
    for (int i = 0; i < count; ++i) {
        // Adding, removing or reordering the draws below changes what every fixed seed produces.
        Vec3 local;
        switch (shape.type) {
            case ParticleShapeType::Point: break;
            case ParticleShapeType::Box:
                local = {_random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f), _random.Range(-0.5f, 0.5f)};
                local = Vec3::Scale(local, shape.scale);
                break;
            case ParticleShapeType::Circle: {
                // The square root spreads points evenly over the disc: a draw of 0.25 gives half
                // the radius, and the inner half holds a quarter of the area. A plain product
                // would crowd the centre.
                float a = _random.Range(0.0f, 360.0f) * kDegToRad, r = shape.radius * std::sqrt(_random.Value());
                local = Vec3::Scale({std::cos(a) * r, std::sin(a) * r, 0}, shape.scale);
                break;
            }
        }
        local = RotateEuler(local, shape.rotation) + shape.position;
        // 90 degrees is local +y, so an arc of 30 picks from 60 to 120 degrees. The shape's
        // rotation turns only the start point, not this direction.
        float angle = shape.directional ? (90 + _random.Range(-shape.arcDegrees, shape.arcDegrees)) * kDegToRad
                                        : _random.Range(0.0f, 360.0f) * kDegToRad;
        Vec3 dir{std::cos(angle), std::sin(angle), 0};
        Particle p;
        float speed = _random.Range(main.startSpeedMin, main.startSpeedMax);
        if (main.simulationSpace == ParticleSpace::World) {
            p.position = toWorld.MultiplyPoint(local);
            Vec3 wd = toWorld.MultiplyVector(dir);
            float len = wd.Length();
            // Normalised so the object's scale does not alter the speed; a transform that
            // collapses the direction leaves the particle at rest.
            p.velocity = len > 0 ? wd / len * speed : Vec3{};
        } else {
            p.position = local;
            p.velocity = dir * speed;
        }
        // The floor keeps age / lifetime well defined in CurrentSize and CurrentColor.
        p.lifetime = std::max(_random.Range(main.startLifetimeMin, main.startLifetimeMax), 1e-3f);
        p.startSize = _random.Range(main.startSizeMin, main.startSizeMax);
        p.rotation = _random.Range(main.startRotationMin, main.startRotationMax);
        p.startColor = main.startColor;
        p.tile = textureSheetAnimation.StartTile();
        _particles.push_back(p);
    }
}

void ParticleSystem::Step(float dt) {
    if (!_playing && _particles.empty()) return;
    if (dt < 0) dt = 0;
    Advance(dt);
    if (_playing) Run(dt);
    // Comes last because this step may have killed the last particle or ended play, which takes
    // the system out of the simulation.
    UpdateSimulationEntry();
}

// Ages and moves the living particles (before emission, so new ones start at their birth state).
void ParticleSystem::Advance(float dt) {
    if (_particles.empty()) return;
    float gravity = main.gravityModifier * kGravity;
    Vec3 down{0, -1, 0};
    // Local particles turn with the object, so world down is converted to local axes. With the
    // object rotated 90 degrees about z, it becomes (-1, 0, 0).
    if (main.simulationSpace == ParticleSpace::Local) {
        Vec3 wd = transform().worldToLocalMatrix().MultiplyVector(down);
        float len = wd.Length();
        down = len > 0 ? wd / len : down;
    }
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += down * (gravity * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Emits what is due in dt seconds of a playing system and ends a finished one.
void ParticleSystem::Run(float dt) {
    float remaining = dt;
    if (_delayLeft > 0) {
        float used = std::min(_delayLeft, remaining);
        _delayLeft -= used;
        // Only the time left after the delay emits: a 0.5 s step with 0.3 s of delay left emits
        // for 0.2 s.
        remaining -= used;
        if (_delayLeft > 0) return;
    }
    if (_emitting) {
        // The floor also guarantees that each looping pass takes time off `end`, so the loop below
        // finishes.
        float duration = std::max(main.duration, 1e-3f);
        float end = _time + remaining;
        // Bursts and the steady rate, cycle by cycle when looping.
        while (true) {
            // A step may cross cycles: with duration 1, _time 0.9 and 0.3 s remaining, the first
            // pass covers 0.9 to 1 and the second 0 to 0.2.
            float cycleEnd = std::min(end, duration);
            while (_nextBurst < emission.bursts.size() && emission.bursts[_nextBurst].time <= cycleEnd) {
                Emit(emission.bursts[_nextBurst].count);
                ++_nextBurst;
            }
            // The fraction carries over between steps. At 10 per second and 0.016 s steps, each
            // adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
            _emitCarry += emission.rateOverTime * (cycleEnd - _time);
            int n = static_cast<int>(std::floor(_emitCarry));
            if (n > 0) {
                Emit(n);
                _emitCarry -= static_cast<float>(n);
            }
            _time = cycleEnd;
            if (end < duration) break;
            if (!main.loop) {
                _emitting = false;
                break;
            }
            end -= duration;
            _time = 0;
            _nextBurst = 0;
            // Landing exactly on the cycle's end leaves bursts at time 0 of the next cycle to the
            // following step.
            if (end <= 0) break;
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    // Local positions are converted with the transform as it is now, so those particles follow a
    // moving object while world ones stay behind.
    return main.simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // A start size of 0.2 with factors 1 to 0 gives 0.1 at half life.
    return p.startSize * (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Multiply(p.startColor, Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t));
}

}  // namespace engine
