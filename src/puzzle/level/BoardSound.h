#pragma once
// The board's sound effects by clip name ("blockMove", "blockMatch", ...). The board does not
// know the sound switch: it plays through the sound effects seam, which the composition root
// fills with the shell's audio path, so nothing plays while sound is off. Without a registered
// seam (a board on its own) the effects are skipped, logged once.

#include <string_view>

namespace KelvadoPuzzle {

class ISoundEffects {
public:
    virtual ~ISoundEffects() = default;
    // Plays the effect once, or nothing while sound is switched off.
    virtual void Play(std::string_view clip) = 0;
};

struct BoardSound {
    // Plays `clip` through the current App's sound effects seam.
    static void Play(std::string_view clip);
};

}  // namespace KelvadoPuzzle
