// The booster guides on the real game screen, drawn offscreen: the shuffle guide keeps the
// boxes a shuffle can change in front of its backdrop and dims the ones it cannot change; the
// recolor guide, which takes no tap on the board, dims every box whole.

#include <gtest/gtest.h>

#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/CanvasDrawing.h"
#include "src/boosters/BoosterController.h"
#include "src/progression/save/PrefManager.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle::testing {
namespace {

int Brightness(engine::Rgba8 c) { return c.r + c.g + c.b; }

// The game screen drawn offscreen at 540 x 960, read at world points.
struct DrawnScreen {
    engine::SoftwareRenderer renderer{540, 960};
    engine::SceneRenderer scene;
    engine::ScopedConnection canvases;

    explicit DrawnScreen(engine::App& app)
        : scene(app, renderer, engine::SceneRenderer::Schedule::OnDemand), canvases(engine::ConnectCanvases(app, scene)) {}

    void Render() { scene.RenderFrame(); }
    int BrightnessAt(engine::Vec3 world) {
        engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return Brightness(renderer.target().At(static_cast<int>(screen.x), 960 - static_cast<int>(screen.y)));
    }
};

// Every point of a box that shows it: the middle of each block and of its empty top cell.
std::vector<engine::Vec3> BoxPoints(BlockController& box) {
    std::vector<engine::Vec3> points;
    for (int i = 0; i < box.totalStackChild(); ++i)
        if (BlockStackController* block = box.BlockAt(i)) points.push_back(block->transform().position());
    engine::Bounds bounds = box.Collider()->bounds();
    points.push_back({bounds.center.x, bounds.max().y - bounds.size.y * 0.1f, 0});
    return points;
}

// The first level: boxes [blue, red], [red], [blue, red], [blue] of three cells each.
TEST(ShuffleGuideScreen, DimsOnlyTheBoxesAShuffleCannotChange) {
    FlowGame game;
    game.StartLevel();
    auto settings = BoosterController::GetBoosterSettings(BoosterType::Shuffle);
    ASSERT_TRUE(settings);
    settings->SetIsUnlocked(true);
    settings->SetSave(1);

    DrawnScreen screen(game.shell.app);
    // The brightness of the empty top cell of a box: the box's own colour unless something covers it.
    auto topCell = [&](int index) {
        BlockController* box = GameManager::BoxAt(index);
        engine::Bounds bounds = box->Collider()->bounds();
        return screen.BrightnessAt({bounds.center.x, bounds.max().y - bounds.size.y * 0.15f, 0});
    };

    screen.Render();
    const int shuffleable = topCell(0), single = topCell(1);
    ASSERT_TRUE(BoosterController::SelectBooster(BoosterType::Shuffle));
    game.StepSeconds(0.6);  // the guide's entrance
    ASSERT_EQ(GameManager::GetGameMode(), GameMode::Shuffle);
    screen.Render();

    EXPECT_EQ(topCell(0), shuffleable);
    EXPECT_LT(topCell(1), single - 60) << "the single-block box is not dimmed";
}

// The fourth level: boxes of four cells, the first holding three blocks, so its stack reaches
// well towards the camera.
TEST(RecolorGuideScreen, DimsEveryBoxWhole) {
    FlowGame game([] {
        PrefManager::SetInt("LevelIndex", 4);
        PrefManager::SetBool("Unlocked_Undo", true);  // no unlock offer on the way in
    });
    game.StartLevel();
    auto settings = BoosterController::GetBoosterSettings(BoosterType::Recolor);
    ASSERT_TRUE(settings);
    settings->SetIsUnlocked(true);
    settings->SetSave(1);

    DrawnScreen screen(game.shell.app);
    screen.Render();
    std::vector<std::vector<int>> before;
    for (auto& box : GameManager::BlockControllers) {
        before.emplace_back();
        for (engine::Vec3 point : BoxPoints(*box)) before.back().push_back(screen.BrightnessAt(point));
    }
    ASSERT_GE(GameManager::BoxAt(0)->totalStackChild(), 3);
    ASSERT_TRUE(BoosterController::SelectBooster(BoosterType::Recolor));
    game.StepSeconds(0.6);  // the guide's entrance
    ASSERT_EQ(GameManager::GetGameMode(), GameMode::Recolor);
    screen.Render();

    for (std::size_t b = 0; b < GameManager::BlockControllers.size(); ++b) {
        std::vector<engine::Vec3> points = BoxPoints(*GameManager::BlockControllers[b]);
        for (std::size_t p = 0; p < points.size(); ++p)
            EXPECT_LT(screen.BrightnessAt(points[p]), before[b][p] - 60)
                << "box " << b << ", point " << p << " (blocks first, then the empty top) is not dimmed";
    }
}

// The first level with a locked box: both guides dim the plate with its box (a shuffle cannot
// change a locked box; the recolor guide dims every box).
class LockPlateUnderGuide : public ::testing::TestWithParam<BoosterType> {};

TEST_P(LockPlateUnderGuide, DimsThePlateWithItsBox) {
    FlowGame game([] {
        PrefManager::SetInt("LevelIndex", 10);
        for (const char* seen : {"Unlocked_Undo", "Unlocked_Shuffle", "Unlocked_Recolor", "TUTORIAL_FirstLevel",
                                 "TUTORIAL_SecondLevel", "TUTORIAL_InvisibleBlock", "TUTORIAL_LockBlock", "TUTORIAL_Undo",
                                 "TUTORIAL_Shuffle", "TUTORIAL_Recolor"})
            PrefManager::SetBool(seen, true);
    });
    game.StartLevel();
    auto settings = BoosterController::GetBoosterSettings(GetParam());
    ASSERT_TRUE(settings);
    settings->SetIsUnlocked(true);
    settings->SetSave(1);
    BlockLockController* lock = nullptr;
    for (auto& box : GameManager::BlockControllers)
        if (box->Data().IsLocked() && box->LockContainer()) lock = box->LockContainer();
    ASSERT_NE(lock, nullptr) << "level 10 has no locked box";
    ASSERT_TRUE(lock->lockBox);
    // The plate's metal, beside the padlock and above the objective chips.
    engine::Vec3 plate = lock->lockBox->transform().position();
    plate.x += lock->lockBox->bounds().size.x * 0.35f;

    DrawnScreen screen(game.shell.app);
    screen.Render();
    const int before = screen.BrightnessAt(plate);
    ASSERT_TRUE(BoosterController::SelectBooster(GetParam()));
    game.StepSeconds(0.6);  // the guide's entrance
    screen.Render();
    EXPECT_LT(screen.BrightnessAt(plate), before - 40) << "the lock plate is not dimmed";
}

INSTANTIATE_TEST_SUITE_P(Guides, LockPlateUnderGuide, ::testing::Values(BoosterType::Shuffle, BoosterType::Recolor),
                         [](const auto& info) { return info.param == BoosterType::Shuffle ? "Shuffle" : "Recolor"; });

}  // namespace
}  // namespace KelvadoPuzzle::testing
