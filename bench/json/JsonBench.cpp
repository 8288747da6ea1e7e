// Reading and writing a level list of realistic size, and parsing large flat objects (the
// document tree keeps member order, which makes member insertion linear in the object size).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace {

struct Cell {
    std::vector<int> items;
};
KELVADO_JSON_RECORD(Cell, JSON_FIELD(items));

struct Box {
    int size = 0;
    std::vector<Cell> gameItems;
    float x = 0, y = 0;
};
KELVADO_JSON_RECORD(Box, JSON_FIELD(size), JSON_FIELD(gameItems), JSON_FIELD(x), JSON_FIELD(y));

struct Level {
    int levelIndex = 0;
    int totalTime = -1;
    std::vector<Box> slots;
};
KELVADO_JSON_RECORD(Level, JSON_FIELD(levelIndex), JSON_FIELD(totalTime), JSON_FIELD(slots));

struct Levels {
    std::vector<Level> Items;
};
KELVADO_JSON_RECORD(Levels, JSON_FIELD(Items));

// Builds count levels of 12 boxes with 4 cells each, so 500 levels hold 24,000 cells. The content
// depends only on the indices, which keeps runs comparable.
Levels MakeLevels(int count) {
    Levels levels;
    for (int i = 0; i < count; ++i) {
        // The braces here and for Box fill members by position, so reordering the struct fields
        // changes what these values mean.
        Level level{i + 1, -1, {}};
        for (int b = 0; b < 12; ++b) {
            Box box{4, {}, b * 1.25f, -0.5f};
            // The first item cycles through 0 to 6 and the second is -2 only in the last cell: box
            // 11, cell 3 gives 14 % 7 = 0, hence {0, -2}.
            for (int c = 0; c < 4; ++c) box.gameItems.push_back(Cell{{(b + c) % 7, c == 3 ? -2 : 0}});
            level.slots.push_back(box);
        }
        levels.Items.push_back(level);
    }
    return levels;
}

void BM_ReadLevelList(benchmark::State& state) {
    // The text is built before the loop, so only parsing is timed.
    std::string text = engine::json::ToJson(MakeLevels(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto result = engine::json::Parse<Levels>(text, engine::json::Profile::Plain);
        benchmark::DoNotOptimize((*result)->Items.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLevelList)->Arg(500);

void BM_WriteLevelList(benchmark::State& state) {
    Levels levels = MakeLevels(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::json::ToJson(levels));
}
BENCHMARK(BM_WriteLevelList)->Arg(500);

void BM_ParseFlatObject(benchmark::State& state) {
    std::string text = "{";
    // Every key is distinct and only the first lacks a leading comma: a range of 3 gives
    // {"0":0,"1":1,"2":2}.
    for (int i = 0; i < state.range(0); ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    for (auto _ : state) benchmark::DoNotOptimize(engine::json::ParseValue(text).value()->size());
}
// Two sizes expose the growth: with linear insertion, ten times the members can cost up to about a
// hundred times the insertion work.
BENCHMARK(BM_ParseFlatObject)->Arg(1000)->Arg(10000);

}  // namespace
BENCHMARK_MAIN();
