#pragma once
// Registers the tutorials on the App for the layers below them: the game manager's
// level-start check and set-up (ILevelTutorials) and the page framework's and booster bar's
// question whether a tutorial holds the screen (ITutorialState).

namespace engine {
class App;
}

namespace KelvadoPuzzle {

void RegisterTutorialSeams(engine::App& app);

}  // namespace KelvadoPuzzle
