#pragma once
// A headless game scene holding only the board: platform services on a temporary data
// directory with an in-memory preference store, a stand-in for the page framework that opens
// and closes pages at once (and shows the level top bar while the level panel is up), board
// sounds played straight on the audio system (there is no sound switch without the shell), the
// board objects, and helpers that tap boxes through the real input path and step frames with
// a fixed frame time.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/UiBuild.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "src/presentation/BlockAnimationController.h"
#include "src/progression/save/EventManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/puzzle/board/ActionController.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMakerCreateBlock.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/board/LevelTopBar.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/level/PageFramework.h"
#include "src/scenes/board/BoardScene.h"

namespace board_test {

namespace fs = std::filesystem;
using namespace KelvadoPuzzle;

constexpr float kDt = 1.0f / 60.0f;

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/kelvado-board-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

// Pages open and close at once; what was shown is recorded, and what is displayed is kept in
// the order it opened. Like the game's pages, hiding one resumes the board and closing the
// pages above the level panel hides each of them.
class StubPages : public IPageFramework {
public:
    std::vector<std::string> shown;
    std::vector<std::string> displayed;
    std::vector<LevelFailedType> outOfMoves;
    engine::Ref<engine::GameObject> levelPanel;  // activated while the level panel is shown

    void Init() override {}
    void ShowPage(PageId page, std::function<void()> onPageOpened) override {
        shown.emplace_back(ToString(page));
        Open(ToString(page));
        GameManager::SetGameMode(page == PageId::LevelPanel ? GameMode::Playing : GameMode::Pause);
        if (page == PageId::LevelPanel && levelPanel) levelPanel->SetActive(true);
        if (onPageOpened) onPageOpened();
    }
    void HidePage(PageId page, std::function<void()> onPageClosed) override {
        std::erase(displayed, std::string(ToString(page)));
        GameManager::SetGameMode(GameMode::Playing);
        if (page == PageId::LevelPanel && levelPanel) levelPanel->SetActive(false);
        if (onPageClosed) onPageClosed();
    }
    void ShowOutOfMovesPopup(LevelFailedType reason) override {
        shown.emplace_back("OutOfMovesPopup");
        Open("OutOfMovesPopup");
        outOfMoves.push_back(reason);
        GameManager::SetGameMode(GameMode::Pause);
    }
    int RecentScreenCount() const override { return 0; }
    void RemoveRecentlyScreen() override {}
    void ClearRecentScreens() override {}
    void RemoveAllAboveLevelPanel(std::function<void()> onAllClosed) override {
        auto level = std::find(displayed.begin(), displayed.end(), "LevelPanel");
        if (level != displayed.end()) {
            while (displayed.end() - level > 1) {
                displayed.pop_back();
                GameManager::SetGameMode(GameMode::Playing);
            }
        }
        if (onAllClosed) onAllClosed();
    }
    void BackEvent() override {}
    void StopAllPageAnimations() override {}

    int Count(const std::string& page) const {
        int n = 0;
        for (const auto& s : shown) n += s == page;
        return n;
    }
    bool IsDisplayed(const std::string& page) const {
        return std::find(displayed.begin(), displayed.end(), page) != displayed.end();
    }

private:
    // A page opens once; the main panels (home, level screen) replace one another.
    void Open(const std::string& page) {
        if (IsDisplayed(page)) return;
        if (page == "HomePanel" || page == "LevelPanel") {
            std::erase(displayed, "HomePanel");
            std::erase(displayed, "LevelPanel");
        }
        displayed.push_back(page);
    }
};

// Every board sound reaches the audio system, so the recording backend lists it.
class UngatedSounds : public ISoundEffects {
public:
    explicit UngatedSounds(engine::App& app) : _app(app) {}
    void Play(std::string_view clip) override { engine::AudioSystem::For(_app).PlaySound(std::string(clip)); }

private:
    engine::App& _app;
};

class BoardHarness;

struct HarnessOptions {
    HarnessOptions() = default;
    HarnessOptions(std::string levels, int level = 1) : levelsJson(std::move(levels)), levelIndex(level) {}
    // The level list to ship; empty: the packaged "JsonFiles/AllLevels".
    std::string levelsJson;
    int levelIndex = 1;
    bool withTopBar = true;
    // Runs once the services are installed, before the scene loads (to seed stored state).
    std::function<void(BoardHarness&)> beforeLoad;
};

inline HarnessOptions BeforeLoad(std::function<void(BoardHarness&)> f) {
    HarnessOptions options;
    options.beforeLoad = std::move(f);
    return options;
}

class BoardHarness {
public:
    explicit BoardHarness(HarnessOptions options = {}) {
        EventManager::ClearAll();
        app.SetScreenSize(1080, 1920);
        engine::PlatformSetup setup;
        setup.dataDir = _data.Path();
        setup.inMemoryPrefs = true;
        setup.seed = 7;
        setup.logToFile = false;
        std::string source = std::string(KELVADO_SOURCE_DIR) + "/assets/Resources";
        if (options.levelsJson.empty()) {
            setup.resourcesRoot = source;
        } else {
            setup.resourcesRoot = _resources.Path();
            fs::copy(source + "/Data", _resources.Path() + "/Data", fs::copy_options::recursive);
            fs::create_directories(_resources.Path() + "/JsonFiles");
            std::ofstream(_resources.Path() + "/JsonFiles/AllLevels.json") << options.levelsJson;
        }
        engine::InstallPlatformServices(app, setup);
        pages = std::make_shared<StubPages>();
        app.SetService<IPageFramework>(pages);
        app.SetService<ISoundEffects>(std::make_shared<UngatedSounds>(app));
        engine::Input::For(app).SetDevicesPresent(true, false);
        // Silent clips under the board's sound names, so the recording backend lists them.
        for (const char* clip : {"touch", "blockMove", "blockSet", "blockMatch", "checkAnim", "recolor", "unlocked",
                                 "levelStartGameBoardEnter"})
            engine::AudioSystem::For(app).AddClip({clip, 44100, {0}, false});
        PrefManager::SetInt("LevelIndex", options.levelIndex);
        if (options.beforeLoad) options.beforeLoad(*this);

        bool withTopBar = options.withTopBar;
        app.RegisterScene("Game", [this, withTopBar](engine::Scene& scene) {
            objects = BuildBoardObjects(scene);
            if (!withTopBar) return;
            engine::Canvas& canvas = engine::ui::CreateCanvas("Canvas", objects.camera);
            engine::RectTransform& panel = engine::ui::CreateStretched("LevelPanel", canvas.transform());
            topBar = &BuildLevelTopBar(panel);
            panel.gameObject().SetActive(false);
            pages->levelPanel = &panel.gameObject();
        });
        app.LoadScene("Game");
        Step();
    }

    ~BoardHarness() {
        app.Shutdown();
        EventManager::ClearAll();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(kDt);
    }
    // Steps until the condition holds; false when it did not within the frames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    // The player's way in: preview the level (goals), then switch to the level screen and wait
    // until the board has slid in.
    bool EnterLevel() {
        bool loaded = false;
        engine::ScopedConnection c = LevelManager::LevelLoaded.Subscribe([&loaded] { loaded = true; });
        LevelManager::OpenLevelPlay();
        Step();
        GameManager::SetIsLevelScreen(true);
        return StepUntil([&] { return loaded; }, 300);
    }

    BlockController& Box(int i) {
        BlockController* box = GameManager::BoxAt(i);
        if (!box) throw std::out_of_range("no box " + std::to_string(i));
        return *box;
    }
    int BoxCount() const { return static_cast<int>(GameManager::BlockControllers.size()); }

    // Presses on the screen point of the centre of the box's collider and releases on the next
    // frame, as a player's tap.
    void TapBox(int i) {
        engine::BoxCollider2D* collider = Box(i).Collider();
        engine::Vec3 screen = objects.camera->WorldToScreenPoint(collider->bounds().center);
        engine::Input::For(app).InjectTap({screen.x, screen.y});
        Step(2);
    }
    // Taps source then target, and waits until the board is at rest again.
    bool Move(int source, int target, int maxFrames = 600) {
        TapBox(source);
        TapBox(target);
        return WaitIdle(maxFrames);
    }

    bool Idle() {
        if (GameManager::GetGameMode() == GameMode::BlockAnimating) return false;
        for (auto& box : GameManager::BlockControllers)
            if (box && (box->IsBusy() || box->Data().HasActionBlocks())) return false;
        return true;
    }
    bool WaitIdle(int maxFrames = 600) { return StepUntil([this] { return Idle(); }, maxFrames); }

    std::vector<int> Colors(int i) { return Box(i).Data().BlockColorsIndex(); }
    const std::string& DataDir() const { return _data.Path(); }
    int SoundCount(const std::string& clip) {
        auto* backend = dynamic_cast<engine::SilentAudioBackend*>(&engine::AudioSystem::For(app).backend());
        return backend ? backend->SoundCount(clip) : -1;
    }

    TempDir _data;
    TempDir _resources;
    engine::App app;
    std::shared_ptr<StubPages> pages;
    BoardObjects objects;
    LevelTopBar* topBar = nullptr;
};

// A level record as the level list holds it: one slot per box, cells bottom first ("h" after a
// colour hides it), optional lock objectives.
struct SlotContents {
    SlotContents(std::vector<std::string> c, std::vector<std::pair<int, int>> o = {})
        : cells(std::move(c)), objectives(std::move(o)) {}
    std::vector<std::string> cells;  // "2", "2h", "-1"
    std::vector<std::pair<int, int>> objectives;
};

inline std::string LevelJson(int levelIndex, int totalMoves, const std::vector<std::pair<int, int>>& totals,
                             const std::vector<SlotContents>& slots) {
    std::string s = "{\"levelIndex\":" + std::to_string(levelIndex) +
                    ",\"levelMeta\":{\"levelConditions\":{\"totalMoves\":" + std::to_string(totalMoves) +
                    ",\"totalObjectives\":[";
    for (std::size_t i = 0; i < totals.size(); ++i)
        s += (i ? "," : "") + std::string("{\"objective\":") + std::to_string(totals[i].first) +
             ",\"count\":" + std::to_string(totals[i].second) + "}";
    s += "]}},\"slots\":{\"slots\":[";
    for (std::size_t b = 0; b < slots.size(); ++b) {
        const SlotContents& slot = slots[b];
        s += (b ? "," : "") + std::string("{\"size\":") + std::to_string(slot.cells.size()) + ",\"gameItems\":[";
        for (std::size_t c = 0; c < slot.cells.size(); ++c) {
            std::string cell = slot.cells[c];
            bool hidden = !cell.empty() && cell.back() == 'h';
            if (hidden) cell.pop_back();
            s += (c ? "," : "") + std::string("{\"items\":[") + cell + (hidden ? ",-2" : "") + "]}";
        }
        s += "],\"slotObjectives\":[";
        for (std::size_t o = 0; o < slot.objectives.size(); ++o)
            s += (o ? "," : "") + std::string("{\"objective\":") + std::to_string(slot.objectives[o].first) +
                 ",\"count\":" + std::to_string(slot.objectives[o].second) + "}";
        float x = -4.0f + 2.0f * static_cast<float>(b);
        s += "],\"position\":{\"x\":" + std::to_string(x) + ",\"y\":0,\"z\":0}}";
    }
    s += "]},\"undoMoves\":[]}";
    return s;
}

// A level list of the record plus a second record, so the list is numbered 1..2.
inline std::string LevelsJson(const std::string& level1) {
    std::string level2 = LevelJson(2, 0, {{0, 3}}, {{{"0", "0", "0", "-1"}}, {{"-1", "-1", "-1", "-1"}}});
    return "{\"Items\":[" + level1 + "," + level2 + "]}";
}

}  // namespace board_test
