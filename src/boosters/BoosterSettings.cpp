/*
 * Keeps each booster's stock and unlocked flag in the preference store under keys made from its
 * type, with no cached copy in the object, which is why the setters can be const.
 */
#include "src/boosters/BoosterSettings.h"

#include "src/progression/coins/CoinManager.h"
#include "src/progression/save/PrefManager.h"
#include "src/progression/save/SaveKeys.h"

namespace KelvadoPuzzle {

int BoosterSettings::Save() const { return PrefManager::GetInt(SaveKeys::Booster(type), 0); }

void BoosterSettings::SetSave(int value) const { PrefManager::SetInt(SaveKeys::Booster(type), value); }

// A key never written reads as 0, hence locked; only exactly 1 counts as unlocked.
bool BoosterSettings::IsUnlocked() const { return PrefManager::GetInt(SaveKeys::Unlocked(type), 0) == 1; }

void BoosterSettings::SetIsUnlocked(bool value) const { PrefManager::SetInt(SaveKeys::Unlocked(type), value ? 1 : 0); }

bool BoosterSettings::HasEnoughCurrency() const { return CoinManager::IsEnoughCoin(coins); }

std::shared_ptr<BoosterSettings> BoosterSettings::Create(BoosterType type) {
    std::shared_ptr<BoosterSettings> settings;
    switch (type) {
        case BoosterType::Shuffle: settings = std::make_shared<BoosterShuffleSettings>(); break;
        case BoosterType::Recolor: settings = std::make_shared<BoosterRecolorSettings>(); break;
        case BoosterType::Undo: settings = std::make_shared<BoosterUndoSettings>(); break;
        case BoosterType::AddBox: settings = std::make_shared<BoosterAddboxSettings>(); break;
    }
    // The subclasses all inherit Shuffle as default type, so the real one is set here. A value
    // outside the enum yields null.
    if (settings) settings->type = type;
    return settings;
}

}  // namespace KelvadoPuzzle
