#pragma once
// The game's seedable random source (the App's service), so booster choices replay with a seed.

#include "engine/util/Random.h"

namespace KelvadoPuzzle {

engine::Random& BoosterRandom();

}  // namespace KelvadoPuzzle
