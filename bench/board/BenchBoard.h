#pragma once
// What the board benchmarks share: a headless App with the board scene loaded on a temporary
// data directory, the 12-box level the move benchmarks play on, and resources holding a level
// list of one's own. Needs KELVADO_ROOT_DIR (the repository root) defined by the program.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/platform/PlatformServices.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/board/BoardScene.h"

namespace bench_support {

constexpr float kDt = 1.0f / 60.0f;

inline std::string TempFolder(const char* name) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/" + name + "-XXXXXX";
    return ::mkdtemp(pattern.data());
}

// The 12-box board: three boxes with a single block that fly back and forth to three empty
// ones, and six more boxes of blocks that stand by. The level record (JSON text) with the
// given index.
inline std::string TwelveBoxLevel(int levelIndex) {
    const std::vector<std::vector<int>> boxes = {{2, -1, -1, -1}, {3, -1, -1, -1}, {4, -1, -1, -1}, {-1, -1, -1, -1},
                                                 {-1, -1, -1, -1}, {-1, -1, -1, -1}, {0, 1, 0, 1},     {1, 0, 1, 0},
                                                 {0, 1, 0, 1},     {1, 0, 1, 0},     {5, 6, 5, 6},     {6, 5, 6, 5}};
    std::string slots;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::string items;
        for (int color : boxes[i]) {
            if (!items.empty()) items += ',';
            items += "{\"items\":[" + std::to_string(color) + "]}";
        }
        float x = -4.5f + 1.8f * static_cast<float>(i % 6);
        float y = i < 6 ? 3.0f : -3.0f;
        if (i) slots += ',';
        slots += "{\"size\":4,\"gameItems\":[" + items + "],\"position\":{\"x\":" + std::to_string(x) +
                 ",\"y\":" + std::to_string(y) + ",\"z\":0}}";
    }
    return "{\"levelIndex\":" + std::to_string(levelIndex) +
           ",\"levelMeta\":{\"levelConditions\":{\"totalMoves\":0,\"totalObjectives\":"
           "[{\"objective\":0,\"count\":8},{\"objective\":1,\"count\":8},{\"objective\":2,\"count\":1},"
           "{\"objective\":3,\"count\":1},{\"objective\":4,\"count\":1},{\"objective\":5,\"count\":4},"
           "{\"objective\":6,\"count\":4}]}},\"slots\":{\"slots\":[" + slots + "]}}";
}

// A temporary resources folder: the shipped data assets beside the given level list.
inline std::string ResourcesWithLevels(const std::string& levelList) {
    namespace fs = std::filesystem;
    std::string resources = TempFolder("kelvado-bench-res");
    fs::create_directories(resources + "/JsonFiles");
    fs::copy(std::string(KELVADO_ROOT_DIR) + "/assets/Resources/Data", resources + "/Data", fs::copy_options::recursive);
    std::FILE* f = std::fopen((resources + "/JsonFiles/AllLevels.json").c_str(), "w");
    std::fwrite(levelList.data(), 1, levelList.size(), f);
    std::fclose(f);
    return resources;
}

// A headless App with the board scene loaded; `installSeams` registers what the board reaches
// before the scene is built.
struct BoardApp {
    std::string dataDir = TempFolder("kelvado-bench");
    engine::App app;
    KelvadoPuzzle::BoardObjects objects;

    explicit BoardApp(std::string resources = std::string(KELVADO_ROOT_DIR) + "/assets/Resources",
                      const std::function<void(engine::App&)>& installSeams = {}) {
        app.SetScreenSize(1080, 1920);
        engine::PlatformSetup setup;
        setup.dataDir = dataDir;
        setup.inMemoryPrefs = true;
        setup.resourcesRoot = std::move(resources);
        setup.seed = 1;
        setup.logToFile = false;
        engine::InstallPlatformServices(app, setup);
        if (installSeams) installSeams(app);
        app.RegisterScene("Game", [this](engine::Scene& scene) { objects = KelvadoPuzzle::BuildBoardObjects(scene); });
        app.LoadScene("Game");
        app.Step(kDt);
    }
    ~BoardApp() {
        app.Shutdown();
        KelvadoPuzzle::EventManager::ClearAll();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
};

// A box is still moving or has blocks in flight.
inline bool AnyBoxBusy() {
    for (auto& box : KelvadoPuzzle::GameManager::BlockControllers)
        if (box && (box->IsBusy() || box->Data().HasActionBlocks())) return true;
    return false;
}

}  // namespace bench_support
