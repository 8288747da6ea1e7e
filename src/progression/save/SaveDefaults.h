#pragma once
// What missing save keys read as: the level reached, the wallet and the three switches. The game
// manager sets these from its game settings asset at creation, before anything reads progress.

namespace KelvadoPuzzle {

struct SaveDefaults {
    int levelIndex = 1;
    int coins = 0;
    bool isSoundEnable = true;
    bool isMusicEnable = true;
    bool isVibrateEnable = true;

    static void Set(const SaveDefaults& defaults);
    static const SaveDefaults& Current();
};

}  // namespace KelvadoPuzzle
