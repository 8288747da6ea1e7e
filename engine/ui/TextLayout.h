#pragma once
// Lays text out in a rectangle: rich-text runs broken into lines at spaces (long words at any
// character), each line aligned, lines stacked with a line spacing and aligned as a block,
// optionally cut to the rectangle's height, optionally sized to fit (best fit). Positions are
// from the rectangle's top-left corner, y downwards.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/Alignment.h"

namespace engine {

struct TextSettings {
    Font font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;              // wrap at the width; otherwise lines run past it
    bool overflowVertical = false; // keep lines below the bottom; otherwise drop them
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    Vec2 extents;                  // the rectangle's width and height
    bool operator==(const TextSettings&) const = default;
};

struct TextRunLayout {
    std::string text;
    FontKey key;
    float x = 0, baseline = 0, width = 0;
    float ascent = 0, descent = 0;
    std::optional<Color> color;
    bool underline = false;
};

struct TextLayoutResult {
    std::vector<TextRunLayout> runs;
    float width = 0;   // widest line
    float height = 0;  // all lines, cut or not
    int fontSize = 0;  // the size used (differs from the setting with best fit)
    int lineCount = 0;
};

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, TextRasterizer& fonts);

}  // namespace engine
