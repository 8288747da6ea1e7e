/*
 * Puts the screens' questions to the static LivesSystem, testing IsInitialized before its other
 * calls.
 */
#include "src/progression/lives/LivesSystemService.h"

#include "src/progression/lives/LivesSystem.h"

namespace KelvadoPuzzle {

bool LivesSystemService::LivesFullOrInfinite() {
    return !LivesSystem::IsInitialized() || LivesSystem::IsFull() || LivesSystem::InfiniteMode();
}

// Infinite mode counts as having a life even when the count is 0.
bool LivesSystemService::HasLives() {
    if (!LivesSystem::IsInitialized()) return true;
    LivesSystem::ResumeTimers();
    return LivesSystem::Lives() != 0 || LivesSystem::InfiniteMode();
}

void LivesSystemService::TakeLife() {
    if (LivesSystem::IsInitialized()) LivesSystem::TakeLife(1);
}

}  // namespace KelvadoPuzzle
