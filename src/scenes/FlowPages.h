#pragma once
// Builds the pages of the level flow around the board that carry the wallet, lives and
// settings: the continue offer, the no-more-lives popup, the two settings popups, and the
// home screen's coin counter and lives box.

namespace engine {
class Transform;
}

namespace KelvadoPuzzle {

class HomePanel;

// The coin counter (with its fly-in) and the lives box on the home screen's top bar.
void BuildHomeWallet(HomePanel& page, engine::Transform& pageRoot);
void BuildContinueOnFailedPopup(engine::Transform& controller);
void BuildNoMoreLivesPopup(engine::Transform& controller);
void BuildSettingPopup(engine::Transform& controller);
void BuildLevelSettingPopup(engine::Transform& controller);

}  // namespace KelvadoPuzzle
