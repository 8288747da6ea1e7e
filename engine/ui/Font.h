#pragma once
// Fonts as texts name them. The built-in names "Arial.ttf" and "LegacyRuntime.ttf" (and any
// other name, for now) draw with the default UI font, Liberation Sans, which falls back glyph
// by glyph to DejaVu Sans for characters it lacks (the render module's text rasteriser).

#include <string>

#include "engine/render/TextRasterizer.h"

namespace engine {

struct Font {
    std::string name = "LegacyRuntime.ttf";
    // The engine's built-in font under one of its built-in names.
    static Font Builtin(std::string name = "LegacyRuntime.ttf") { return Font{std::move(name)}; }
    bool isBuiltin() const { return name.empty() || name == "Arial.ttf" || name == "LegacyRuntime.ttf"; }
    bool operator==(const Font&) const = default;
};

// One font at one pixel size and style.
struct FontKey {
    std::string font;
    int size = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontKey&) const = default;
    FontStyle style() const {
        return bold && italic ? FontStyle::BoldItalic : bold ? FontStyle::Bold : italic ? FontStyle::Italic : FontStyle::Normal;
    }
};

}  // namespace engine
