#pragma once
// The board's object templates, drawn by code and registered by path: a box (with its stack,
// destroyed container, lock container and guide image), a block (colour sprite, cover, clear and
// recolor particles), the tick that flies onto a reached goal, a lock's goal box and the
// top-bar character.

#include <string_view>

#include "src/puzzle/level/GameSettings.h"

namespace engine {
class Templates;
}

namespace KelvadoPuzzle {

struct BoardTemplatePaths {
    static constexpr std::string_view BlockBox = "Board/BlockBox";
    static constexpr std::string_view Block = "Board/Block";
    static constexpr std::string_view CheckAnimation = "Board/CheckAnimation";
    static constexpr std::string_view GoalBox = "Board/GoalBox";
    static constexpr std::string_view Character = "Board/Character";
};

// Registers (or replaces) the five templates, sized and timed from the board settings.
void RegisterBoardTemplates(engine::Templates& templates, const BoardSettings& settings);

}  // namespace KelvadoPuzzle
