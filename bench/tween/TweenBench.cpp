// One frame of 5,000 running tweens of mixed kinds, a third of them inside sequences.
// Target: under 1 ms per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr int kTweens = 5000;

void BuildTweens(std::vector<Transform*>& transforms) {
    float counter = 0;
    for (int i = 0; i < kTweens / 5; ++i) {
        Transform* a = transforms[(5 * i) % transforms.size()];
        Transform* b = transforms[(5 * i + 1) % transforms.size()];
        Transform* c = transforms[(5 * i + 2) % transforms.size()];
        // Endless loops so the population stays the same for every measured frame.
        Tween::LocalMoveY(*a, 3.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        Tween::Scale(*b, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        if (i % 2 == 0) {
            Tween::LocalPath(*c, {{0, 2, -6}, {2, 2, -6}, {2, 0, 0}}, 3.0f)
                .SetLoops(-1)
                .SetUpdate(UpdateType::Fixed);
        } else {
            Tween::Value(0, 100, 2.0f, [&counter](float v) { counter = v; }).SetLoops(-1);
        }
        Sequence seq = Tween::Sequence();
        seq.Append(Tween::LocalMoveX(*a, 1.0f, 0.4f)).Join(Tween::LocalRotateZ(*c, 360.0f, 0.6f));
        seq.SetLoops(-1, LoopType::Restart);
    }
}

void BM_AdvanceOneFrame(benchmark::State& state) {
    App app;
    std::vector<Transform*> transforms;
    for (int i = 0; i < 2000; ++i) transforms.push_back(&GameObject::Create("Block").transform());
    BuildTweens(transforms);
    app.Step(1.0f / 60);  // settle: every tween has started
    for (auto _ : state) app.Step(1.0f / 60);
    state.counters["tweens"] = kTweens;
    state.counters["roots"] = TweenManager::Of(app).activeCount();
}
BENCHMARK(BM_AdvanceOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
