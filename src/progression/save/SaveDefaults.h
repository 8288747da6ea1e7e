#pragma once
// What missing save keys read as: the level reached, the wallet and the three switches. The game
// manager sets these from its game settings asset at creation, before anything reads progress.
// They are held by the current App, so every App starts from the built-in values.

namespace KelvadoPuzzle {

struct SaveDefaults {
    int levelIndex = 1;
    int coins = 0;
    bool isSoundEnable = true;
    bool isMusicEnable = true;
    bool isVibrateEnable = true;

    // Sets the current App's defaults (ignored without an App).
    static void Set(const SaveDefaults& defaults);
    // The current App's defaults, or the built-in ones.
    static SaveDefaults Current();
};

}  // namespace KelvadoPuzzle
