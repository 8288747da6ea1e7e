#pragma once
// Where the boxes of a level stand on the board: one centred row for up to seven boxes, two
// rows above and below the centre for more, inside the camera's narrowest view (x within
// +-5 so a box of width 1.5 stays inside +-6) and at depth 0.

#include <vector>

#include "src/puzzle/data/LevelRecords.h"

namespace KelvadoLevels {

inline constexpr float kBoxWidth = 1.5f;
inline constexpr float kMaxBoxCentreX = 5.0f;
inline constexpr float kCellPitch = 1.01f;         // blockYoffset
inline constexpr float kOneCellBoxHeight = 1.3f;  // defaultOneBlockBoxSize
inline constexpr int kMaxBoxesInOneRow = 7;

// Drawn height of a box of `size` cells.
float BoxHeight(int size);

// Centres for `count` boxes whose tallest has `maxSize` cells, in box order (top row first).
std::vector<KelvadoPuzzle::Position> LayoutBoxes(int count, int maxSize);

}  // namespace KelvadoLevels
