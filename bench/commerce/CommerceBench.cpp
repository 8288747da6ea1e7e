// The commerce parsers that run on the main thread: loading the shipped product catalog (done
// once, on the first access) and reading a server reward object (once per purchase or gift).
// Both must stay far below a frame.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/Value.h"
#include "src/commerce/RechargeProductCatalog.h"
#include "src/commerce/RewardService.h"

namespace {

std::string ShippedCatalogText() {
    std::ifstream in(std::string(KELVADO_SOURCE_DIR) + "/assets/Resources/Config/RechargeProductCatalog.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_CatalogLoad(benchmark::State& state) {
    const std::string text = ShippedCatalogText();
    for (auto _ : state) {
        auto catalog = Kelvado::OnlineSdk::RechargeProductCatalog::FromText(text);
        benchmark::DoNotOptimize(catalog.AllProducts().size());
    }
}
BENCHMARK(BM_CatalogLoad);

void BM_RewardParse(benchmark::State& state) {
    // A purchase answer's reward: a container, an item list and the legacy flag.
    const std::string text =
        R"({"rewards":{"coin":500,"undo":2,"booster_shuffle":"3"},)"
        R"("items":[{"item_id":4,"item_count":1},{"itemType":"2004","count":2.0}],"no_ads":false})";
    for (auto _ : state) {
        auto token = engine::json::ParseValue(text);
        auto data = Kelvado::OnlineSdk::RewardService::BuildRewardData(&**token);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_RewardParse);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
