#pragma once
// What the page framework needs from the boosters, tutorials, lives and audio, as replaceable
// functions their owners install when they are created. Until then the defaults report no
// tutorial, lives to spend (and full), nothing to deselect, and play sounds through the
// engine's audio.

#include <functional>
#include <string>

namespace KelvadoPuzzle {

struct ShellHooks {
    static inline std::function<bool()> isTutorialActive;
    static inline std::function<void(bool)> setRaycastBlocker;
    static inline std::function<void()> deselectBooster;
    static inline std::function<bool()> areLivesFullOrInfinite;
    static inline std::function<void(const std::string&)> playSound;
    static inline std::function<bool()> hasLives;
    static inline std::function<void()> takeLife;

    // Calls through the installed functions, or the defaults.
    static bool TutorialActive();
    static void SetRaycastBlocker(bool on);
    static void DeselectBooster();
    static bool LivesFullOrInfinite();
    static void PlaySound(const std::string& clip);
    static bool HasLives();
    static void TakeLife();
    // Back to the defaults (tests, and a game scene without a board).
    static void Reset();
};

}  // namespace KelvadoPuzzle
