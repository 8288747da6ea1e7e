#pragma once
// A text that is the same for two levels exactly when one is the other with its boxes in
// another order and its colours renamed: the generator's test for duplicates. Positions and
// the move budget are not part of it.

#include <string>

#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoLevels {

std::string LevelSignature(const KelvadoPuzzle::AllItems& level);

}  // namespace KelvadoLevels
