#pragma once
// A colour with a number of blocks: a level's per-colour block count, or one objective of a
// locked box (clear `count` blocks of colour `objective` anywhere on the board to open it).
// Plain data shared by the level records and the board rules.

namespace KelvadoPuzzle {

struct TotalObjective {
    int objective = 0;  // colour index
    int count = 0;

    bool operator==(const TotalObjective&) const = default;
};

}  // namespace KelvadoPuzzle
