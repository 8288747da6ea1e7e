/*
 * Forwards calls to functions held in static slots, testing each slot first because calling an
 * empty std::function throws. The slots outlast a scene, so a function that captures a scene
 * object must be replaced or reset before that object goes.
 */
#include "src/shell/ui/ShellHooks.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"

namespace KelvadoPuzzle {
bool ShellHooks::TutorialActive() { return isTutorialActive && isTutorialActive(); }

void ShellHooks::SetRaycastBlocker(bool on) {
    if (setRaycastBlocker) setRaycastBlocker(on);
}

void ShellHooks::DeselectBooster() {
    if (deselectBooster) deselectBooster();
}

bool ShellHooks::LivesFullOrInfinite() { return !areLivesFullOrInfinite || areLivesFullOrInfinite(); }

// An installed function replaces the engine's audio; with neither it nor a current App, the sound
// is dropped.
void ShellHooks::PlaySound(const std::string& clip) {
    if (playSound) return playSound(clip);
    if (engine::App* app = engine::App::TryCurrent()) engine::AudioSystem::For(*app).PlaySound(clip);
}

bool ShellHooks::HasLives() { return !hasLives || hasLives(); }

void ShellHooks::TakeLife() {
    if (takeLife) takeLife();
}

// A newly added slot must be cleared here too, or it would survive the reset.
void ShellHooks::Reset() {
    hasLives = {};
    takeLife = {};
    isTutorialActive = {};
    setRaycastBlocker = {};
    deselectBooster = {};
    areLivesFullOrInfinite = {};
    playSound = {};
}

}  // namespace KelvadoPuzzle
