#pragma once
// Builds every page of the game scene under the UIController object, in the order they
// stack (main panels, the navigation bar, then the popups above them), fills in the
// references each page works with, and adds the win confetti above them all.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace KelvadoPuzzle {

class NavigationBar;

struct GamePagesResult {
    NavigationBar* navigationBar = nullptr;
    engine::GameObject* devOverlay = nullptr;
};

GamePagesResult BuildGamePages(engine::Transform& controller);

}  // namespace KelvadoPuzzle
