// One frame of the loop with many waiting routines and a busy event (target: under 1 ms).

#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace {

struct Host : engine::Component {};

// The flag is read only when a wait ends, and 1000 s is 60,000 steps of 1/60 s; a routine that
// wakes while it is still false waits again.
engine::Routine WaitForever(const bool* stop) {
    while (!*stop) co_await engine::WaitForSeconds(1000.0);
}

void BM_FrameWithWaitingRoutinesAndEvent(benchmark::State& state) {
    // Declared before the app so that it is destroyed after it, since the routines keep its
    // address.
    bool stop = false;
    engine::App app;
    auto& host = engine::GameObject::Create("Host").AddComponent<Host>();
    for (int i = 0; i < 10'000; ++i) host.StartCoroutine(WaitForever(&stop));
    engine::Event<int> event;
    int sum = 0;
    for (int i = 0; i < 1'000; ++i) event.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        app.Step(1.0f / 60.0f);
        event.Raise(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FrameWithWaitingRoutinesAndEvent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
