#pragma once
// The game's two scenes and its view templates: "Init" (build index 0), which shows the
// loading view while the online start-up runs, and the game scene (build index 1) with the
// board camera, the main canvas and every page, and the board.

namespace engine {
class App;
class Scene;
}  // namespace engine

namespace KelvadoPuzzle {

inline constexpr const char* InitSceneName = "Init";
inline constexpr const char* GameSceneName = "Game";

// Registers the view templates and both scenes, in build order.
void RegisterGameScenes(engine::App& app);
void BuildInitScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);

}  // namespace KelvadoPuzzle
