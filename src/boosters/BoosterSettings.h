#pragma once
// The authored data of one booster (icons, texts, unlock level, claim count, price and pack
// size) and its persisted stock and unlocked flag, read from and written to the preference
// store on every access.

#include <memory>
#include <string>

#include "engine/world/Sprite.h"
#include "src/progression/save/BoosterType.h"

namespace KelvadoPuzzle {

class BoosterSettings {
public:
    virtual ~BoosterSettings() = default;

    // --- authored data ---
    BoosterType type = BoosterType::Shuffle;
    engine::Sprite icon;
    engine::Sprite inActiveIcon;
    std::string title;
    std::string description;
    int unlockLevel = 0;  // 0: never offered
    int noOfClaim = 0;
    int coins = 0;
    int noOfBuy = 0;

    BoosterType Type() const { return type; }
    const engine::Sprite& Icon() const { return icon; }
    const engine::Sprite& InActiveIcon() const { return inActiveIcon; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    int UnlockLevel() const { return unlockLevel; }
    int NoOfClaim() const { return noOfClaim; }
    int Coins() const { return coins; }
    int NoOfBuy() const { return noOfBuy; }

    // --- persisted state ("Booster_{type}", "Unlocked_{type}") ---
    int Save() const;
    void SetSave(int value) const;
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value) const;

    virtual void Init() = 0;
    bool HasEnoughCurrency() const;

    // The settings subclass of a booster type.
    static std::shared_ptr<BoosterSettings> Create(BoosterType type);
};

class BoosterShuffleSettings : public BoosterSettings {
public:
    void Init() override {}
};
class BoosterRecolorSettings : public BoosterSettings {
public:
    void Init() override {}
};
class BoosterUndoSettings : public BoosterSettings {
public:
    void Init() override {}
};
class BoosterAddboxSettings : public BoosterSettings {
public:
    void Init() override {}
};

}  // namespace KelvadoPuzzle
