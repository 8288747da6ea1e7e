#pragma once
// Turns a UTF-8 run into white RGBA pixels (tint them when drawing) with SDL2_ttf, for the UI
// text layout built on top. Fonts: Liberation Sans, falling back glyph by glyph to DejaVu Sans
// for characters it lacks ("✓", "•", ...). Results are cached by (font, size, style, text).
// Works without a display; when SDL2_ttf or the fonts are missing, `available()` is false and
// runs come back empty.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/world/Image.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

struct FontMetrics {
    int ascent = 0;      // pixels above the baseline
    int descent = 0;     // pixels below the baseline (positive)
    int lineHeight = 0;  // recommended distance between baselines
};

struct TextRun {
    std::shared_ptr<const Image> image;  // null for empty text
    int width = 0;                       // advance width in pixels
    int height = 0;                      // line height in pixels
    int ascent = 0;                      // baseline distance from the top row
};

class TextRasterizer {
public:
    // The process-wide rasteriser (main thread only).
    static TextRasterizer& Shared();

    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    bool available() const;
    FontMetrics Metrics(int pixelSize, FontStyle style = FontStyle::Normal);
    // Width and height the run would take, without rasterising it.
    TextRun Measure(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Normal);
    TextRun Render(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Normal);

    int cacheSize() const { return static_cast<int>(_cache.size()); }
    // Oldest runs are dropped beyond this many.
    void SetCacheCapacity(std::size_t capacity) { _capacity = capacity; }

    struct Fonts;

private:
    TextRun Build(std::string_view utf8, int pixelSize, FontStyle style, bool rasterise);

    std::unique_ptr<Fonts> _fonts;
    using Lru = std::list<std::pair<std::string, TextRun>>;
    Lru _lru;
    std::unordered_map<std::string, Lru::iterator> _cache;
    std::size_t _capacity = 1024;
};

}  // namespace engine
