#pragma once
// Builds the board's part of the game scene: the board camera, the object carrying the game
// manager, the level manager and the level builder, and the board's input component; and the
// level top bar for the level panel. The templates are registered on the App on the way.

#include "engine/core/Scene.h"
#include "src/puzzle/level/GameSettings.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace KelvadoPuzzle {

class ActionController;
class GameManager;
class LevelManager;
class LevelTopBar;

struct BoardSceneOptions {
    // The main canvas (camera mode on the board camera); may be set later on the game manager.
    engine::Canvas* mainCanvas = nullptr;
};

struct BoardObjects {
    engine::GameObject* gameManagerObject = nullptr;  // "GameManager": game manager, level manager, level builder
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    engine::Camera* camera = nullptr;  // "BoardCamera", tagged "MainCamera"
    ActionController* input = nullptr;  // on "BoardInput"
};

// Call from a scene builder (inside the build, so the fields are set before creation runs).
// Build this before the pages, so the game manager's creation comes first.
BoardObjects BuildBoardObjects(engine::Scene& scene, const BoardSceneOptions& options = {});

// The top bar under a UI rectangle of the level panel, anchored to its top edge.
LevelTopBar& BuildLevelTopBar(engine::Transform& parent);

}  // namespace KelvadoPuzzle
