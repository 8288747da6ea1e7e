#pragma once
// The back-navigation history of the game's screens, which the bootstrap flow clears when it
// restarts the game at the start scene after a sign-out. The composition root registers the
// shell's implementation; without one (the start scene alone) there is nothing to clear.

namespace Kelvado::OnlineSdk {

class IScreenHistory {
public:
    virtual ~IScreenHistory() = default;
    virtual void ClearRecentScreens() = 0;
};

}  // namespace Kelvado::OnlineSdk
