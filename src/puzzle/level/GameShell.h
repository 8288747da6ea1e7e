#pragma once
// What the game manager asks of the shell around the board: the start-up steps run when the
// game manager is created (in this order: stored preferences, skins, boosters (through the
// booster seam), the store's purchase bridge, the developer overlay), the level
// number on the developer overlay. The composition root registers it;
// steps whose owners are not built yet are empty there.

#include <string>

namespace KelvadoPuzzle {

class IGameShell {
public:
    virtual ~IGameShell() = default;
    virtual void CheckStoredPrefs() = 0;                        // GameLoader.CheckStoredPrefs
    virtual void InitSkins() = 0;                               // SkinController.Init
    virtual void InitPurchaseBridge() = 0;                      // KelvadoPurchaseBridge.Initialize
    virtual void RegisterDevPanel() = 0;                        // DevPanelEnabler.RegisterPanel
    virtual void SetDevLevelText(const std::string& level) = 0;  // DevPanelEnabler.SetDevLevelText
};

}  // namespace KelvadoPuzzle
