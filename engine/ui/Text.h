#pragma once
// A UI text: a string (optionally with rich-text tags) in a font, size and style, laid out in
// the element's rectangle with an alignment, wrapping and vertical overflow, optionally sized
// to fit. It reports its preferred size to the layout. The layout and the rendered glyph runs
// are cached, so an unchanged text costs nothing per frame.

#include <string>

#include "engine/ui/Alignment.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
public:
    Text() { SetColor({0.196f, 0.196f, 0.196f, 1}); }

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    const Font& font() const { return _settings.font; }
    void SetFont(Font font);
    int fontSize() const { return _settings.fontSize; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return _settings.fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return _settings.alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return _settings.wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return _settings.overflowVertical ? VerticalWrapMode::Overflow : VerticalWrapMode::Truncate; }
    void SetVerticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return _settings.bestFit; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return _settings.minSize; }
    int resizeTextMaxSize() const { return _settings.maxSize; }
    void SetResizeTextBounds(int minSize, int maxSize);
    float lineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float s);
    bool supportRichText() const { return _settings.richText; }
    void SetSupportRichText(bool v);

    // The layout in the current rectangle (cached until something changes).
    const TextLayoutResult& layout();
    // How often the text was laid out in its rectangle (for tests and benchmarks).
    int layoutCount() const { return _layoutCount; }

    // Preferred width: the widest line without wrapping; preferred height: the height of the
    // text wrapped at the current width. Best fit plays no part in either.
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

protected:
    void OnPopulateMesh(std::vector<UiMeshQuad>& quads) override;
    void OnBeforeMesh() override;
    void OnRectTransformDimensionsChange() override;
    void OnEnable() override { MarkLayout(); }
    void OnDisable() override { MarkLayout(); }

private:
    void Changed(bool affectsSize);
    void MarkLayout();
    TextSettings SettingsFor(Vec2 extents) const;
    float PixelScale() const;

    std::string _text;
    TextSettings _settings;
    TextLayoutResult _layout;
    bool _layoutValid = false;
    Vec2 _layoutExtents;
    int _layoutCount = 0;
    float _meshPixelScale = 0;
    // Preferred sizes, valid until the text or its settings change (height also per width).
    mutable bool _prefWidthValid = false, _prefHeightValid = false;
    mutable float _prefWidth = 0, _prefHeight = 0, _prefHeightForWidth = -1;
};

}  // namespace engine
