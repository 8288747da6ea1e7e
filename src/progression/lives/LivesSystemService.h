#pragma once
// The lives system as the screens reach it (ILives), registered on the App by the game's
// set-up. Until the lives system is initialised it answers as the screens' defaults do: lives
// full, a life to spend, nothing taken.

#include "src/shell/ui/ILives.h"

namespace KelvadoPuzzle {

class LivesSystemService final : public ILives {
public:
    bool LivesFullOrInfinite() override;
    bool HasLives() override;
    void TakeLife() override;
};

}  // namespace KelvadoPuzzle
