#pragma once
// The look shared by the game's code-built screens: colours, rounded cards, buttons and
// labels, so the scene builders only say what goes where.

#include <string>

#include "engine/render/ProceduralSprites.h"
#include "engine/ui/UiBuild.h"

namespace KelvadoPuzzle::UiKit {

engine::Color Hex(const char* hex);

// Sorting order of dialogs: above the board's blocks and effects, which draw over the panels.
inline constexpr int PopupSortingOrder = 10;

// A page object: a full-screen rectangle under the controller, inactive until shown. Dialogs
// get a canvas of their own that sorts above the board.
engine::RectTransform& PageRoot(const char* name, engine::Transform& controller, bool dialog = false);
// A dimmed full-screen background that catches taps, as the page's first child.
engine::Button& Backdrop(engine::Transform& page, float alpha = 0.6f);
// A rounded white card centred on the page.
engine::UIImage& Card(engine::Transform& page, engine::Vec2 size, engine::Vec2 position = {0, 0});
engine::Text& Label(const char* name, engine::Transform& parent, std::string text, int size, engine::Vec2 position,
                    engine::Vec2 box, const char* hex = "#1F2937", bool bold = false);
engine::Button& RoundedButton(const char* name, engine::Transform& parent, std::string label, engine::Vec2 position,
                              engine::Vec2 size, const char* background = "#22C55E", const char* labelHex = "#FFFFFF",
                              int fontSize = 44);

}  // namespace KelvadoPuzzle::UiKit
