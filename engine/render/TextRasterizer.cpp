/*
 * Rasterises UTF-8 text into white images whose alpha carries the glyph shapes. Render answers
 * from a least-recently-used cache and calls Build on a miss; Measure runs the same Build without
 * pixels and bypasses the cache. Build assigns each code point to a primary or fallback font,
 * groups neighbours that share one into pieces, and sets the pieces side by side on a common
 * baseline. Font handles stay open in Fonts for the life of the rasteriser. Without SDL2_ttf,
 * stubs return empty results through the same interface.
 */
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#ifdef KELVADO_HAVE_SDL_TTF
#include <SDL_ttf.h>
#endif

namespace engine {

namespace {

// Indexed by the numeric value of FontStyle, so the order here and in kFallback must match the
// enum.
constexpr const char* kPrimary[4] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
};
constexpr const char* kFallback[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
};

// Decodes one code point; invalid bytes become U+FFFD and advance by one.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
    // impossible lead. For "✓" (E2 9C 93), E2 >> 4 is 14, so three bytes are read and combine to
    // U+2713.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Steps over the lead byte only, so a valid character right after a cut-off sequence
            // is still decoded.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

}  // namespace

#ifdef KELVADO_HAVE_SDL_TTF

// Owns the opened fonts and the matching TTF_Quit.
struct TextRasterizer::Fonts {
    // Set only once TTF_Init has succeeded; callers check it before Get, and the destructor uses
    // it to decide on TTF_Quit.
    bool ok = false;
    // (file, size) → font
    std::map<std::pair<std::string, int>, TTF_Font*> open;

    // Failures are stored as null too, so a missing file is tried and logged once per size, not on
    // every call. The map keeps ownership of the returned handle.
    TTF_Font* Get(const char* path, int size) {
        auto key = std::make_pair(std::string(path), size);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path, size);
        if (!f) Log::Warning("Cannot open font {0}: {1}", path, TTF_GetError());
        open.emplace(key, f);
        return f;
    }
    ~Fonts() {
        // Fonts have to be closed while SDL_ttf is still initialised, hence before TTF_Quit.
        for (auto& [k, f] : open)
            if (f) TTF_CloseFont(f);
        if (ok) TTF_Quit();
    }
};

TextRasterizer::TextRasterizer() : _fonts(std::make_unique<Fonts>()) {
    if (TTF_Init() != 0) {
        Log::Warning("Text rendering is off: {0}", TTF_GetError());
        return;
    }
    _fonts->ok = true;
}

TextRasterizer::~TextRasterizer() = default;

// Probes by really opening the regular primary font; the result stays in the map, so repeated
// calls are cheap.
bool TextRasterizer::available() const { return _fonts->ok && const_cast<Fonts&>(*_fonts).Get(kPrimary[0], 16); }

FontMetrics TextRasterizer::Metrics(int pixelSize, FontStyle style) {
    if (!_fonts->ok) return {};
    TTF_Font* f = _fonts->Get(kPrimary[static_cast<int>(style)], std::max(pixelSize, 1));
    if (!f) f = _fonts->Get(kFallback[static_cast<int>(style)], std::max(pixelSize, 1));
    if (!f) return {};
    // SDL_ttf reports the descent as a negative number, while FontMetrics wants it positive.
    return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

TextRun TextRasterizer::Build(std::string_view utf8, int pixelSize, FontStyle style, bool rasterise) {
    pixelSize = std::max(pixelSize, 1);
    FontMetrics m = Metrics(pixelSize, style);
    // Empty text still gets the height and ascent, so a blank line can take up its space; only the
    // image and width stay empty.
    TextRun run{nullptr, 0, m.ascent + m.descent, m.ascent};
    if (!_fonts->ok || utf8.empty()) return run;
    TTF_Font* primary = _fonts->Get(kPrimary[static_cast<int>(style)], pixelSize);
    TTF_Font* fallback = _fonts->Get(kFallback[static_cast<int>(style)], pixelSize);
    if (!primary) primary = fallback;
    if (!primary) return run;

    // Split into pieces, each drawn by the first font that has its glyphs.
    struct Piece {
        TTF_Font* font;
        std::string text;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        char32_t cp = NextCodePoint(utf8, i);
        TTF_Font* f = primary;
        // A code point that neither font has stays with the primary, which avoids splitting the
        // run for nothing.
        if (fallback && !TTF_GlyphIsProvided32(primary, static_cast<Uint32>(cp)) &&
            TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(cp)))
            f = fallback;
        // If the primary lacks "✓", "ab✓c" becomes three pieces: "ab", "✓" and "c".
        if (pieces.empty() || pieces.back().font != f) pieces.push_back({f, {}});
        pieces.back().text.append(utf8.substr(start, i - start));
    }
    std::vector<SDL_Surface*> surfaces;
    int width = 0;
    for (const Piece& p : pieces) {
        int w = 0, h = 0;
        TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h);
        width += w;
        // A failed render pushes null, so surfaces and pieces keep matching indices.
        if (rasterise) surfaces.push_back(TTF_RenderUTF8_Blended(p.font, p.text.c_str(), SDL_Color{255, 255, 255, 255}));
    }
    run.width = width;
    if (!rasterise || width <= 0) return run;

    // Transparent pixels are white, not black, so bilinear sampling does not darken glyph edges.
    auto img = std::make_shared<Image>(width, std::max(run.height, 1), Rgba8{255, 255, 255, 0});
    int x = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        SDL_Surface* s = surfaces[k];
        if (!s) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) continue;
        // Align each piece's baseline with the run's.
        int yOffset = m.ascent - TTF_FontAscent(pieces[k].font);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            // A piece whose font is taller than the run loses the rows outside it. With a run
            // ascent of 18 and a piece ascent of 20 the offset is -2, so its first two rows are
            // dropped.
            int ty = y + yOffset;
            if (ty < 0 || ty >= img->height()) continue;
            // The pitch is in bytes and may include padding, so it is divided by the pixel size
            // instead of assuming rgba->w.
            const auto* src = static_cast<const Rgba8*>(rgba->pixels) + static_cast<std::size_t>(y) * (rgba->pitch / 4);
            for (int sx = 0; sx < rgba->w; ++sx) {
                int tx = x + sx;
                if (tx < 0 || tx >= img->width() || src[sx].a == 0) continue;
                Rgba8& d = img->Row(ty)[tx];
                d.a = std::max(d.a, src[sx].a);  // pieces never overlap by more than a kerning pixel
            }
        }
        SDL_UnlockSurface(rgba);
        x += rgba->w;
        SDL_FreeSurface(rgba);
    }
    run.image = img;
    return run;
}

#else  // no SDL2_ttf

struct TextRasterizer::Fonts {};
TextRasterizer::TextRasterizer() : _fonts(std::make_unique<Fonts>()) {}
TextRasterizer::~TextRasterizer() = default;
bool TextRasterizer::available() const { return false; }
FontMetrics TextRasterizer::Metrics(int, FontStyle) { return {}; }
TextRun TextRasterizer::Build(std::string_view, int, FontStyle, bool) { return {}; }

#endif

TextRasterizer& TextRasterizer::Shared() {
    static TextRasterizer shared;
    return shared;
}

TextRun TextRasterizer::Measure(std::string_view utf8, int pixelSize, FontStyle style) {
    return Build(utf8, pixelSize, style, false);
}

TextRun TextRasterizer::Render(std::string_view utf8, int pixelSize, FontStyle style) {
    // Text comes last in the key, so a "|" inside it cannot be confused with the separators.
    std::string key = Format("{0}|{1}|", pixelSize, static_cast<int>(style));
    key.append(utf8);
    auto it = _cache.find(key);
    if (it != _cache.end()) {
        // Splicing moves the list node without invalidating the iterator held in _cache.
        _lru.splice(_lru.begin(), _lru, it->second);
        return it->second->second;
    }
    TextRun run = Build(utf8, pixelSize, style, true);
    _lru.emplace_front(key, run);
    _cache[key] = _lru.begin();
    // Evicts from the back, the least recently used end. With a capacity of 0 even the new entry
    // goes, which is why the local copy is returned.
    while (_cache.size() > _capacity && !_lru.empty()) {
        // The map entry goes first because its key is read from the list node about to be
        // destroyed.
        _cache.erase(_lru.back().first);
        _lru.pop_back();
    }
    return run;
}

}  // namespace engine
