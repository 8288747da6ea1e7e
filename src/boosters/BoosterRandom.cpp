/*
 * Hands out the App's random service, or a function-local generator, created on first need, when
 * there is none.
 */
#include "src/boosters/BoosterRandom.h"

#include "engine/core/App.h"

namespace KelvadoPuzzle {

engine::Random& BoosterRandom() {
    engine::App* app = engine::App::TryCurrent();
    if (engine::Random* random = app ? app->GetService<engine::Random>() : nullptr) return *random;
    static engine::Random fallback;
    return fallback;
}

}  // namespace KelvadoPuzzle
