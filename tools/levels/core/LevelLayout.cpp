#include "tools/levels/core/LevelLayout.h"

#include <algorithm>

namespace KelvadoLevels {
namespace {

// Centres of one row, spread evenly but no wider apart than two units.
void AddRow(std::vector<KelvadoPuzzle::Position>& out, int count, float y) {
    if (count <= 0) return;
    float step = count > 1 ? std::min(2.0f, 2 * kMaxBoxCentreX / static_cast<float>(count - 1)) : 0.0f;
    float left = -step * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        float x = left + step * static_cast<float>(i);
        // Two decimals keep the file readable; the spread stays inside the view.
        x = static_cast<float>(static_cast<int>(x * 100 + (x < 0 ? -0.5f : 0.5f))) / 100;
        out.push_back({x, y, 0.0f});
    }
}

}  // namespace

float BoxHeight(int size) { return kOneCellBoxHeight + kCellPitch * static_cast<float>(std::max(size, 1) - 1); }

std::vector<KelvadoPuzzle::Position> LayoutBoxes(int count, int maxSize) {
    std::vector<KelvadoPuzzle::Position> positions;
    if (count <= kMaxBoxesInOneRow) {
        AddRow(positions, count, 0.0f);
        return positions;
    }
    float y = static_cast<float>(static_cast<int>((BoxHeight(maxSize) / 2 + 0.4f) * 10 + 0.5f)) / 10;
    int top = (count + 1) / 2;
    AddRow(positions, top, y);
    AddRow(positions, count - top, -y);
    return positions;
}

}  // namespace KelvadoLevels
