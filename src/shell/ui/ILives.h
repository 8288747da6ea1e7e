#pragma once
// What the screens need from the lives: whether a life can be spent, spending one, and
// whether the no-more-lives offer has become pointless. Registered on the App by the game's
// set-up; without it the screens behave as if lives were full.

namespace KelvadoPuzzle {

class ILives {
public:
    virtual ~ILives() = default;
    virtual bool LivesFullOrInfinite() = 0;
    // A life to spend (or infinite lives); the countdown catches up first.
    virtual bool HasLives() = 0;
    virtual void TakeLife() = 0;
};

}  // namespace KelvadoPuzzle
