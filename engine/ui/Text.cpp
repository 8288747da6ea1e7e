/*
 * Lays out a string and turns its runs into textured quads, caching the layout and the preferred
 * sizes separately. Setters go through Changed, which drops the affected caches and requests a new
 * mesh, and a layout rebuild too if the preferred size may differ. The work itself is done lazily,
 * when layout(), a preferred size or the mesh is asked for.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

// Pass true for whatever can alter a preferred size. Alignment, vertical overflow and best fit
// pass false, since the measurements below override the last two and no preferred size is meant to
// depend on where lines are aligned.
void Text::Changed(bool affectsSize) {
    _layoutValid = false;
    SetVerticesDirty();
    if (affectsSize) {
        _prefWidthValid = _prefHeightValid = false;
        MarkLayout();
    }
}

void Text::MarkLayout() {
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    Changed(true);
}

void Text::SetFont(Font font) {
    if (font == _settings.font) return;
    _settings.font = std::move(font);
    Changed(true);
}

void Text::SetFontSize(int size) {
    if (size == _settings.fontSize) return;
    _settings.fontSize = size;
    Changed(true);
}

void Text::SetFontStyle(FontStyle style) {
    if (style == _settings.fontStyle) return;
    _settings.fontStyle = style;
    Changed(true);
}

void Text::SetAlignment(TextAnchor a) {
    if (a == _settings.alignment) return;
    _settings.alignment = a;
    Changed(false);
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    bool wrap = m == HorizontalWrapMode::Wrap;
    if (wrap == _settings.wrap) return;
    _settings.wrap = wrap;
    Changed(true);
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
    bool overflow = m == VerticalWrapMode::Overflow;
    if (overflow == _settings.overflowVertical) return;
    _settings.overflowVertical = overflow;
    Changed(false);
}

void Text::SetResizeTextForBestFit(bool v) {
    if (v == _settings.bestFit) return;
    _settings.bestFit = v;
    Changed(false);
}

void Text::SetResizeTextBounds(int minSize, int maxSize) {
    _settings.minSize = minSize;
    _settings.maxSize = maxSize;
    Changed(false);
}

void Text::SetLineSpacing(float s) {
    if (s == _settings.lineSpacing) return;
    _settings.lineSpacing = s;
    Changed(true);
}

void Text::SetSupportRichText(bool v) {
    if (v == _settings.richText) return;
    _settings.richText = v;
    Changed(true);
}

void Text::OnRectTransformDimensionsChange() {
    Graphic::OnRectTransformDimensionsChange();
    _layoutValid = false;
    // The wrapped height depends on the width.
    if (_settings.wrap) _prefHeightValid = false;
}

// Works on a copy, so measuring with other extents or switches never alters the text's own
// settings.
TextSettings Text::SettingsFor(Vec2 extents) const {
    TextSettings s = _settings;
    s.extents = extents;
    return s;
}

// The returned reference is to the cached result, whose contents are replaced by the next
// relayout. Comparing extents as well as the flag catches a size that differs from the one last
// laid out.
const TextLayoutResult& Text::layout() {
    RectTransform* rt = rectTransform();
    Vec2 extents = rt ? rt->rect().size() : Vec2{};
    if (!_layoutValid || !(extents == _layoutExtents)) {
        _layout = LayoutText(_text, SettingsFor(extents), TextRasterizer::Shared());
        _layoutExtents = extents;
        _layoutValid = true;
        ++_layoutCount;
    }
    return _layout;
}

float Text::preferredWidth() const {
    if (!_prefWidthValid) {
        TextSettings s = SettingsFor({0, 0});
        // Wrapping is off because the extents are zero here; the result is the width the text
        // wants when no limit applies.
        s.wrap = false;
        s.bestFit = false;
        s.overflowVertical = true;
        _prefWidth = LayoutText(_text, s, TextRasterizer::Shared()).width;
        _prefWidthValid = true;
    }
    return _prefWidth;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    // Keeps one measurement together with the width it was made for; asking at another width
    // measures again.
    if (!_prefHeightValid || width != _prefHeightForWidth) {
        TextSettings s = SettingsFor({width, 0});
        s.bestFit = false;
        // The height passed is zero, so vertical overflow has to be allowed for the full height to
        // be measured.
        s.overflowVertical = true;
        _prefHeight = LayoutText(_text, s, TextRasterizer::Shared()).height;
        _prefHeightForWidth = width;
        _prefHeightValid = true;
    }
    return _prefHeight;
}

float Text::PixelScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

void Text::OnBeforeMesh() {
    // Glyph images are rendered for one pixel scale, so a canvas scale change needs a new mesh
    // even if the text is the same.
    if (PixelScale() != _meshPixelScale) SetVerticesDirty();
}

void Text::OnPopulateMesh(std::vector<UiMeshQuad>& quads) {
    RectTransform* rt = rectTransform();
    if (!rt || _text.empty()) return;
    _meshPixelScale = PixelScale();
    // Guards the divisions below against a zero or negative scale, while the raw value stays
    // stored for the comparison in OnBeforeMesh.
    float k = _meshPixelScale > 0 ? _meshPixelScale : 1;
    const TextLayoutResult& l = layout();
    Rect r = rt->rect();
    TextRasterizer& fonts = TextRasterizer::Shared();
    for (const TextRunLayout& run : l.runs) {
        // Rasterised at the screen's pixel size so the glyphs stay sharp under the scaler.
        int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.key.size) * k)));
        TextRun image = fonts.Render(run.text, pixelSize, run.key.style());
        if (image.image) {
            // Back from pixels to canvas units: a size 14 run at scale 2 is rendered at 28 pixels,
            // then halved, so it covers the same area.
            float w = static_cast<float>(image.image->width()) / k, h = static_cast<float>(image.image->height()) / k;
            // Baselines count down from the rectangle's top while y grows upwards. With yMax 50,
            // baseline 12, an ascent of 20 pixels and scale 2, the image's top is 50 - (12 - 10) =
            // 48.
            float top = r.yMax() - (run.baseline - static_cast<float>(image.ascent) / k);
            UiMeshQuad q;
            q.rect = {r.xMin() + run.x, top - h, w, h};
            q.texture = image.image;
            if (run.color) {
                q.color = *run.color;
                // Set only for runs that bring a colour of their own; the others keep the quad's
                // defaults.
                q.ownColor = true;
            }
            quads.push_back(std::move(q));
        }
        if (run.underline) {
            // One unit thick up to size 14 and proportional above it, so size 28 gives 2.
            float thickness = std::max(1.0f, static_cast<float>(run.key.size) / 14.0f);
            UiMeshQuad u;
            // The line's upper edge lies below the baseline by 0.35 of the descent, at least one
            // unit: a descent of 10 gives 3.5.
            float y = r.yMax() - run.baseline - std::max(1.0f, run.descent * 0.35f);
            u.rect = {r.xMin() + run.x, y - thickness, run.width, thickness};
            if (run.color) {
                u.color = *run.color;
                u.ownColor = true;
            }
            quads.push_back(std::move(u));
        }
    }
}

}  // namespace engine
