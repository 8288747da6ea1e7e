#pragma once
// The board and the lives as the page framework and the views reach them: the adapters the
// game registers on the App, and the call that registers them with the game scene.

#include "src/account/ViewManager.h"
#include "src/shell/ui/IGameMode.h"

namespace engine {
class App;
}

namespace KelvadoPuzzle {

// The game manager's input mode.
class BoardGameMode final : public IGameMode {
public:
    void SetBoardPlaying(bool playing) override;
    bool IsWinning() const override;
};

// The game manager's main canvas (none before the game scene's board exists).
class BoardMainCanvas final : public Kelvado::OnlineSdk::IMainCanvas {
public:
    engine::Canvas* MainCanvas() override;
};

// The game mode, the main canvas and the lives.
void RegisterShellSeams(engine::App& app);

}  // namespace KelvadoPuzzle
