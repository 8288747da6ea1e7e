#pragma once
// The code-built tutorial content of the game scene: the tutorial controller on the game
// manager's object, the overlay over the main canvas, the challenge intro popup, and the
// object that carries one component per tutorial.

namespace engine {
class App;
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace KelvadoPuzzle {

// `controller` is the page framework's object, `gameManagerObject` the board's spine.
void BuildTutorialScreens(engine::Canvas& mainCanvas, engine::Transform& controller, engine::GameObject& gameManagerObject);

}  // namespace KelvadoPuzzle
