#pragma once
// The shell's side of the board's seams that the game scene registers: the game manager's
// start-up and developer overlay calls, the rewards of a won level, and the board's sound
// effects through the audio manager, which plays nothing while sound is off.

namespace engine {
class App;
class GameObject;
}  // namespace engine

namespace KelvadoPuzzle {

// Registers the shell, rewards and sound effects seams on the app; `devOverlay` is the
// developer overlay the game manager registers at start-up (may be null).
void RegisterBoardSeams(engine::App& app, engine::GameObject* devOverlay);

}  // namespace KelvadoPuzzle
