// The offscreen backend renders a 540x960 frame of 300 sprites: collection, sorting and
// software rasterising (target: under 8 ms per frame).

#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/util/Random.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

namespace {

using namespace engine;

// A board-like scene seen as the game sees it: the camera shows 12 units across a 540 px wide
// portrait screen (half-height 6 / 0.5625), so a one-unit block is 45 pixels wide. Blocks are
// drawn from 96-pixel rounded boxes; one in five is rotated, one in four translucent.
void BuildScene(int sprites) {
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetOrthographicSize(6.0f / 0.5625f);
    ShapeStyle style;
    style.gradient = true;
    style.fillBottom = {0.8f, 0.8f, 0.8f, 1};
    style.outlineWidth = 3;
    Sprite block = ProceduralSprites::RoundedRect(96, 96, 18, style, 100);
    Random random(42);
    for (int i = 0; i < sprites; ++i) {
        auto& go = GameObject::Create("Block");
        go.transform().SetPosition({random.Range(-5.5f, 5.5f), random.Range(-10.0f, 10.0f), random.Range(-3.0f, 0.0f)});
        if (i % 5 == 0) go.transform().SetRotationZ(random.Range(0.0f, 90.0f));
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.SetSprite(block);
        sr.SetColor({random.Value(), random.Value(), random.Value(), i % 4 == 0 ? 0.7f : 1.0f});
        sr.SetSortingOrder(random.Range(-1, 2));
    }
}

void BM_OffscreenFrame300Sprites(benchmark::State& state) {
    App app;
    app.SetScreenSize(540, 960);
    SoftwareRenderer backend(540, 960);
    SceneRenderer scene(app, backend);
    BuildScene(300);
    for (auto _ : state) {
        scene.RenderFrame();
        benchmark::DoNotOptimize(backend.target().data());
    }
    state.counters["items"] = scene.lastItemCount();
}
BENCHMARK(BM_OffscreenFrame300Sprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
