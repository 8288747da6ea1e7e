#include "src/shell/pages/LevelPanel.h"

namespace KelvadoPuzzle {

void LevelPanel::Init() {
    if (onInit) onInit(*this);
}

}  // namespace KelvadoPuzzle
