// The shuffle guide on the real game screen, drawn offscreen: the boxes a shuffle can change
// stay in front of the guide's backdrop, the ones it cannot change are dimmed behind it.

#include <gtest/gtest.h>

#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/CanvasDrawing.h"
#include "src/boosters/BoosterController.h"
#include "src/puzzle/board/BlockController.h"
#include "tests/unit/shell/flow/FlowTestGame.h"

namespace KelvadoPuzzle::testing {
namespace {

int Brightness(engine::Rgba8 c) { return c.r + c.g + c.b; }

// The first level: boxes [blue, red], [red], [blue, red], [blue] of three cells each.
TEST(ShuffleGuideScreen, DimsOnlyTheBoxesAShuffleCannotChange) {
    FlowGame game;
    game.StartLevel();
    auto settings = BoosterController::GetBoosterSettings(BoosterType::Shuffle);
    ASSERT_TRUE(settings);
    settings->SetIsUnlocked(true);
    settings->SetSave(1);

    engine::SoftwareRenderer renderer(540, 960);
    engine::SceneRenderer scene(game.shell.app, renderer, engine::SceneRenderer::Schedule::OnDemand);
    engine::ScopedConnection canvases = engine::ConnectCanvases(game.shell.app, scene);
    // A point in the empty top cell of a box: the box's own colour unless something covers it.
    auto topCell = [&](int index) {
        BlockController* box = GameManager::BoxAt(index);
        engine::Bounds bounds = box->Collider()->bounds();
        engine::Vec3 point{bounds.center.x, bounds.max().y - bounds.size.y * 0.15f, 0};
        engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(point);
        return renderer.target().At(static_cast<int>(screen.x), 960 - static_cast<int>(screen.y));
    };

    scene.RenderFrame();
    const int shuffleable = Brightness(topCell(0)), single = Brightness(topCell(1));
    ASSERT_TRUE(BoosterController::SelectBooster(BoosterType::Shuffle));
    game.StepSeconds(0.6);  // the guide's entrance
    ASSERT_EQ(GameManager::GetGameMode(), GameMode::Shuffle);
    scene.RenderFrame();

    EXPECT_EQ(Brightness(topCell(0)), shuffleable);
    EXPECT_LT(Brightness(topCell(1)), single - 60) << "the single-block box is not dimmed";
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
