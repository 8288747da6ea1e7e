// The UI's per-frame cost on a canvas of 400 elements (60 of them texts): layout and event
// processing with nothing changing (target: under 0.3 ms), and with one text changing each
// frame, which re-lays out only the row that holds it (see the rebuilt/frame counter).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// 20 rows; each row has a background, a label, 12 images or buttons, 3 texts and 3 spacers:
// 20 x 20 = 400 elements, 60 of them texts. The rows are stacked by a vertical layout group
// (`columnLayout`) or by their anchors, so a text change rebuilds the column or only its row.
struct BenchScene {
    App app;
    EventSystem* events = nullptr;
    std::vector<Text*> texts;

    explicit BenchScene(bool columnLayout) {
        app.SetScreenSize(1080, 1920);
        events = &EventSystem::EnsureExists();
        Canvas& canvas = ui::CreateCanvas("Canvas");
        ui::AddScaler(canvas, {1080, 1920}, 0.5f);
        RectTransform& column = ui::CreateStretched("Column", canvas.transform());
        if (columnLayout) column.gameObject().AddComponent<VerticalLayoutGroup>().SetChildControlSize(true, true);
        int elements = 2;
        for (int r = 0; r < 20; ++r) {
            UIImage& row = ui::CreateImage("Row", column, {1, 1, 1, 1});
            float top = 1 - r / 20.0f;
            ui::Rect(row).Set({0, top - 0.05f}, {1, top}, {0.5f, 0.5f}, {0, 0}, {0, 0});
            auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
            h.SetSpacing(4);
            RectTransform& label = ui::CreateRect("Label", &row.transform());
            label.gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
            elements += 2;
            for (int i = 0; i < 12; ++i, ++elements) {
                UIImage& img = ui::CreateImage("Item", row.transform(), {0.5f, 0.5f, 0.5f, 1});
                if (i % 3 == 0) img.gameObject().AddComponent<Button>();
            }
            for (int i = 0; i < 3; ++i, ++elements)
                texts.push_back(&ui::CreateText("Text", row.transform(), "Label " + std::to_string(i), 24, {0, 0, 0, 1}));
            for (int i = 0; i < 3; ++i, ++elements) ui::CreateRect("Spacer", &row.transform());
        }
        app.Step(1.0f / 60.0f);  // first layout
        if (elements < 400) std::abort();
    }
    void Frame() {
        UiSystem::Of(app).UpdateCanvases();
        events->Process();
    }
};

void BM_IdleCanvasLayoutAndEvents(benchmark::State& state) {
    BenchScene scene(true);
    long long before = LayoutRebuilder::visitedCount();
    for (auto _ : state) scene.Frame();
    state.counters["rebuilt/frame"] =
        static_cast<double>(LayoutRebuilder::visitedCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleCanvasLayoutAndEvents)->Unit(benchmark::kMicrosecond);

void ChangeOneTextPerFrame(benchmark::State& state, bool columnLayout) {
    BenchScene scene(columnLayout);
    long long before = LayoutRebuilder::visitedCount();
    int n = 0;
    for (auto _ : state) {
        scene.texts[7]->SetText("Changed " + std::to_string(n++ % 100));
        scene.Frame();
    }
    state.counters["rebuilt/frame"] =
        static_cast<double>(LayoutRebuilder::visitedCount() - before) / static_cast<double>(state.iterations());
}

// Only the row holding the text is rebuilt.
void BM_OneTextChangingInItsRow(benchmark::State& state) { ChangeOneTextPerFrame(state, false); }
BENCHMARK(BM_OneTextChangingInItsRow)->Unit(benchmark::kMicrosecond);

// The column depends on every row's size, so the whole column is rebuilt.
void BM_OneTextChangingInNestedGroups(benchmark::State& state) { ChangeOneTextPerFrame(state, true); }
BENCHMARK(BM_OneTextChangingInNestedGroups)->Unit(benchmark::kMicrosecond);

// A press and release on a button every frame: raycasts across the whole canvas.
void BM_TapEveryFrame(benchmark::State& state) {
    BenchScene scene(true);
    PointerSample down{true, {50, 1900}, true, true, false, {}};
    PointerSample up{true, {50, 1900}, false, false, true, {}};
    for (auto _ : state) {
        scene.events->ProcessPointer(down);
        scene.events->ProcessPointer(up);
    }
}
BENCHMARK(BM_TapEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
