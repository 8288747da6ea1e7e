#pragma once
// Frame time as game code reads it. Only the frame loop writes it; every frame advances game,
// unscaled and real time by the step it was given, so a test stepping with a fixed dt is
// exactly reproducible.

namespace engine {

class Time {
public:
    // Scaled frame time; inside a fixed step, the fixed step length.
    float deltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    float fixedDeltaTime() const { return _fixedDeltaTime; }
    double time() const { return _time; }
    double unscaledTime() const { return _unscaledTime; }
    double realtimeSinceStartup() const { return _realtime; }
    double fixedTime() const { return _fixedTime; }
    float timeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    int frameCount() const { return _frameCount; }
    bool inFixedStep() const { return _inFixedStep; }

    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 5;

private:
    friend class App;
    float _deltaTime = 0, _unscaledDeltaTime = 0, _fixedDeltaTime = kFixedStep, _timeScale = 1;
    double _time = 0, _unscaledTime = 0, _realtime = 0, _fixedTime = 0, _fixedAccumulator = 0;
    int _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace engine
