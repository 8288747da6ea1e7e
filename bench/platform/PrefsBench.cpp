// Preference store costs on the desktop backend: a burst of writes flushed by one Save (the
// game saves up to four times a second), and a single read (done many times per frame).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kelvado-prefs-bench-XXXXXX";
        _path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    std::string File() const { return _path + "/prefs.sqlite"; }

private:
    std::string _path;
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Booster_" + std::to_string(i));
    return keys;
}

// Target: under 50 ms per iteration.
void BM_TenThousandWritesThenSave(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs prefs = engine::Prefs::OpenFile(dir.File());
    const std::vector<std::string> keys = MakeKeys(10000);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& key : keys) prefs.SetInt(key, round);
        if (!prefs.Save()) state.SkipWithError("Save failed");
    }
}
BENCHMARK(BM_TenThousandWritesThenSave)->Unit(benchmark::kMillisecond);

// Target: under 1 microsecond.
void BM_GetInt(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs prefs = engine::Prefs::OpenFile(dir.File());
    for (const auto& key : MakeKeys(200)) prefs.SetInt(key, 1);
    prefs.SetInt("LevelIndex", 42);
    prefs.Save();
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt("LevelIndex", 1));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs prefs = engine::Prefs::OpenFile(dir.File());
    prefs.SetString("LivesData", "{\"lives\":5,\"nextLifeTime\":638400000000000000}");
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetString("LivesData"));
}
BENCHMARK(BM_GetString);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
