#include "src/scenes/boosters/BoosterGameSetup.h"
#include "src/scenes/GameScenes.h"

#include "engine/core/App.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"
#include "src/progression/lives/LivesSystemInitModule.h"
#include "src/shell/audio/AudioManager.h"
#include "src/scenes/GamePages.h"
#include "src/puzzle/board/GameManager.h"
#include "src/scenes/BoardSeams.h"
#include "src/scenes/ShellPageFramework.h"
#include "src/scenes/ShellSeams.h"
#include "src/scenes/SkinScenes.h"
#include "src/scenes/TutorialScreens.h"
#include "src/scenes/board/BoardScene.h"
#include "src/shell/pages/LevelPanel.h"
#include "src/scenes/LoadingViewTemplate.h"
#include "src/scenes/LoginGatewayViewTemplate.h"
#include "src/scenes/commerce/CommerceSetup.h"
#include "src/scenes/uikit/UiKit.h"
#include "src/shell/core/CameraScaler.h"
#include "src/shell/core/ScreenResizeManager.h"
#include "src/shell/core/UIUtils.h"
#include "src/shell/startup/InitScene.h"
#include "src/shell/startup/Initializer.h"
#include "src/shell/pages/CanvasController.h"
#include "src/shell/pages/NavigationBar.h"
#include "src/shell/ui/UIController.h"
#include "src/tutorials/TutorialSeams.h"

namespace KelvadoPuzzle {
namespace {

namespace ui = engine::ui;

// The camera stands 10 units before the board; the tallest stack reaches about 5 units out.
constexpr float kMainCanvasPlaneDistance = 2;

engine::Camera& CreateCamera(const char* background) {
    engine::GameObject& go = engine::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 0, -10});
    engine::Camera& camera = go.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(8);
    camera.SetBackgroundColor(UiKit::Hex(background));
    return camera;
}

}  // namespace

void RegisterGameScenes(engine::App& app) {
    RegisterLoadingViewTemplate(app.templates());
    RegisterLoginGatewayViewTemplate(app.templates());
    InstallCommerce(app);
    app.RegisterScene(InitSceneName, BuildInitScene);
    app.RegisterScene(GameSceneName, BuildGameScene);
}

void BuildInitScene(engine::Scene&) {
    CreateCamera("#1E293B");
    // Views opened during start-up (the loading view) go under this canvas.
    engine::Canvas& canvas = ui::CreateCanvas("Canvas");
    ui::AddScaler(canvas, {1080, 1920}, 0.5f);
    engine::GameObject& startup = engine::GameObject::Create("Initializer");
    startup.AddComponent<Initializer>();
    // Lives and the audio live on the start-up object, which survives the scene load.
    startup.AddComponent<LivesSystemInitModule>().livesData = LivesData::Load();
    startup.AddComponent<AudioManager>();
    // The start-up routine has an object of its own: when the start scene loads again (after a
    // sign-out), the kept-alive start-up object's singletons destroy the new copy of that object,
    // and the new start-up must still run. It outlives the scene load it starts, as the first did.
    engine::GameObject& startScreen = engine::GameObject::Create("InitScene");
    engine::DontDestroyOnLoad(startScreen);
    startScreen.AddComponent<InitScene>();
}

void BuildGameScene(engine::Scene& scene) {
    engine::App& app = scene.app();
    RegisterShellSeams(app);
    // Boosters before the board, whose game manager initialises the boosters at creation.
    InstallBoosterGame(app);
    // The board first, so the game manager's creation runs before the pages' components.
    BoardObjects board = BuildBoardObjects(scene);
    InstallSkins(*board.gameManagerObject);
    engine::Camera& camera = *board.camera;
    camera.gameObject().AddComponent<CameraScaler>();

    if (!engine::EventSystem::current()) {
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::EventSystem>();
    }

    // The main canvas sits in front of the board camera, so UI elements share the board's
    // world space (boosters and coins fly between the two). Its plane is nearer than anything
    // on the board (a stack steps towards the camera block by block), so at an equal sorting
    // order the UI draws over whole boxes: a booster that lowers the canvas below the board
    // keeps the boxes in front of its backdrop, and the boxes it dims (lowered to the canvas's
    // order) fall behind it; a guide that leaves the canvas where it is dims every box.
    engine::Canvas& canvas = ui::CreateCanvas("Canvas", &camera);
    canvas.SetPlaneDistance(kMainCanvasPlaneDistance);
    engine::CanvasScaler& scaler = ui::AddScaler(canvas, {1080, 1920}, 0);
    UIUtils::MatchSize(scaler);
    engine::GameObject& canvasObject = canvas.gameObject();
    canvasObject.AddComponent<ScreenResizeManager>();
    board.gameManager->mainCanvas = &canvas;

    engine::RectTransform& controllerRect = ui::CreateStretched("UIController", canvas.transform());
    UIController& controller = controllerRect.gameObject().AddComponent<UIController>();
    GamePagesResult pages = BuildGamePages(controllerRect);
    if (LevelPanel* levelPanel = controllerRect.gameObject().GetComponentInChildren<LevelPanel>(true)) {
        if (levelPanel->topbar) BuildLevelTopBar(*levelPanel->topbar);
        BuildBoosterScreens(controllerRect, *levelPanel);
    }
    BuildTutorialScreens(canvas, controllerRect, *board.gameManagerObject);

    CanvasController& canvasController = canvasObject.AddComponent<CanvasController>();
    canvasController.CanvasScaler = &scaler;
    if (pages.navigationBar) canvasController.navigationPanel = &pages.navigationBar->gameObject();

    app.SetService<IPageFramework>(std::make_shared<ShellPageFramework>(controller));
    RegisterBoardSeams(app, pages.devOverlay);
    RegisterTutorialSeams(app);
}

}  // namespace KelvadoPuzzle
