#pragma once
// The background skins in the game scene: the world background behind the board with its
// controller on the game manager's object, the collection tab's page and the new-skin popup.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace KelvadoPuzzle {

// Sorting layer of the world background: below everything else the camera draws.
inline constexpr int kBackgroundSortingLayer = -10;

// Adds the skin controller to the game manager's object and the background it shows.
void InstallSkins(engine::GameObject& gameManagerObject);
void BuildCollectionPanel(engine::Transform& controller);
void BuildSkinUnlockedPopup(engine::Transform& controller);

}  // namespace KelvadoPuzzle
