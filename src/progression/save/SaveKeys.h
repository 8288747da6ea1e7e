#pragma once
// Every key under which the game keeps its progress and settings in the preference store, with
// its type and the value a missing key reads as. Keys of the online layer live with their
// owners (session token, legal consent, order cache).

#include <string>
#include <string_view>

#include "src/progression/save/BoosterType.h"
#include "src/progression/save/TutorialID.h"

namespace KelvadoPuzzle::SaveKeys {

// int; missing = first run. Set to FirstTimeMarker once the first-run clean-up has run.
inline constexpr std::string_view FirstTime = "FirstTime";
inline constexpr int FirstTimeMarker = 10;

// int, 1-based; default the game settings' levelIndex (1). Each write saves the cloud copy at once.
inline constexpr std::string_view LevelIndex = "LevelIndex";
// bool; default false. Each write raises EventManager::ChangeScreen.
inline constexpr std::string_view IsLevelScreen = "IsLevelScreen";
// bool; defaults from the game settings. Writes mark the cloud copy out of date.
inline constexpr std::string_view IsSoundEnable = "IsSoundEnable";
inline constexpr std::string_view IsMusicEnable = "IsMusicEnable";
inline constexpr std::string_view IsVibrateEnable = "IsVibrateEnable";
// 1 while blocks carry the symbol of their colour (for players who cannot tell colours apart).
inline constexpr std::string_view ColorSymbols = "ColorSymbols";
// int; default the game settings' coins. Coin changes mark "coins_changed".
inline constexpr std::string_view GoldCoin = "GoldCoin";
// int; default 0. Coins earned, not yet animated into the wallet.
inline constexpr std::string_view PendingCoinAddition = "PendingCoinAddition";

// int; default 0. A goal write also sets its score; each score write raises its event.
inline constexpr std::string_view BlockScore = "BlockScore";
inline constexpr std::string_view BlockGoalScore = "BlockGoalScore";
inline constexpr std::string_view LockScore = "LockScore";
inline constexpr std::string_view LockGoalScore = "LockGoalScore";
inline constexpr std::string_view InvisibleScore = "InvisibleScore";
inline constexpr std::string_view InvisibleGoalScore = "InvisibleGoalScore";
inline constexpr std::string_view MovesScore = "MovesScore";
inline constexpr std::string_view MovesGoalScore = "MovesGoalScore";

// string (JSON, plain form); missing = full lives. Flushed on every save.
inline constexpr std::string_view LivesData = "LivesData";
// string; empty = the default skin. Flushed; writes mark "skin_selection_changed".
inline constexpr std::string_view SkinBackgroundId = "SkinBackgroundId";
// string (JSON {"unlockedIds":[...]}); empty = nothing unlocked. Flushed; marks "skin_unlock_changed".
inline constexpr std::string_view BackgroundUnlocks = "BackgroundUnlocks";
// bool; default false.
inline constexpr std::string_view NoAdsPurchased = "NoAdsPurchased";

// int; default 0: "Booster_Shuffle", ... the stock of each booster.
std::string Booster(BoosterType type);
// bool; default false: "Unlocked_Shuffle", ...
std::string Unlocked(BoosterType type);
// int; default 0, 1 = finished: "TUTORIAL_FirstLevel", ...
std::string Tutorial(TutorialID id);

}  // namespace KelvadoPuzzle::SaveKeys
