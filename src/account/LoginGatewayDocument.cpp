// The legal document pop-up of the sign-in screen: header lines and the document body rendered
// as formatted text (headings, paragraphs, quotes, lists, dividers, inline runs, or plain text).
// Server text reaches rich-text elements only escaped; the header lines draw without rich text.

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiBuild.h"
#include "engine/util/Strings.h"
#include "src/account/LegalText.h"
#include "src/account/LoginGateway.h"
#include "src/online/ConfigCtrl.h"
#include "src/online/CustomLanguageKey.h"

namespace Kelvado::OnlineSdk {

using engine::Color;
using engine::FontStyle;

namespace {

constexpr Color DividerColor{0.09f, 0.11f, 0.15f, 0.12f};

// Six hexadecimal digits of a colour's red, green and blue.
std::string HexRgb(Color c) {
    // A channel becomes two digits after rounding to the nearest step: 0.09 * 255 = 22.95 rounds
    // to 23, which gives 23 / 16 = 1 and 23 % 16 = 7, so "17". The clamp keeps a channel outside 0
    // to 1 from indexing past the digit table.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {c.r, c.g, c.b}) {
        const int value = std::clamp(static_cast<int>(std::lround(channel * 255)), 0, 255);
        out += digits[value / 16];
        out += digits[value % 16];
    }
    return out;
}

// The divider takes a 20-unit slot in the layout; its sprite draws only a hairline across the
// middle of that slot.
const engine::Sprite& DividerSprite() {
    static const engine::Sprite sprite = engine::Sprite::Create(engine::Image::Painted(4, 20, [](engine::Image& image) {
        image.Fill({255, 255, 255, 0});
        for (int x = 0; x < 4; ++x) image.Set(x, 10, {255, 255, 255, 255});
    }));
    return sprite;
}

std::string RunsToRichText(const std::vector<LoginLegalInlineRunData>& runs) {
    // Built on the first call instead of at program start, because LinkActiveColor is defined in
    // another source file and C++ does not fix the order of static initialisation between files.
    static const std::string linkColor = "<color=#" + HexRgb(LoginGateway::LinkActiveColor) + ">";
    std::string out;
    for (const auto& run : runs) {
        // Escaping comes before the tags are added; the other way round it would also escape the
        // markup put on below. Tags nest with bold innermost and colour outermost, so they close
        // in reverse order. A link run only gets the link colour here, and its target is not used.
        std::string piece = LegalText::EscapeRichText(LegalText::NormalizeInlineText(run.text));
        if (run.bold) piece = "<b>" + piece + "</b>";
        if (run.italic) piece = "<i>" + piece + "</i>";
        if (run.link && !run.link->empty()) piece = linkColor + piece + "</color>";
        out += piece;
    }
    return out;
}

// Runs when there are any, else the plain text made safe for a rich-text element.
std::string BlockText(const std::optional<std::vector<LoginLegalInlineRunData>>& runs,
                      const std::optional<std::string>& text) {
    // A run list that is present but empty counts as absent, so the block's plain text still
    // shows.
    if (runs && !runs->empty()) return RunsToRichText(*runs);
    return LegalText::EscapeRichText(LegalText::NormalizeLegalText(text));
}

void SetPlainText(engine::Text* element, const std::string& text) {
    if (!element) return;
    element->SetSupportRichText(false);
    element->SetText(text);
}

}  // namespace

// Fills the pop-up from top to bottom: title, version line, body, then scroll position. A null
// document or a missing overlay or content root ends the call before anything on screen changes,
// and the rendering methods below rely on that check when they dereference the content root.
void LoginGateway::OpenLegalDocument(const LoginLegalDocumentData* document) {
    EnsureReferences();
    if (!document || !legalPopupOverlay || !legalPopupContentRoot) return;
    ConfigureVisualStyle();
    legalPopupOverlay->SetActive(true);
    legalPopupOverlay->transform().SetAsLastSibling();

    std::string title = LegalText::SanitizeDisplayText(document->title);
    if (title.empty()) {
        // A document without a type falls through to the terms title.
        const bool privacy = engine::EqualsIgnoreCase(document->document_type.value_or(""), "privacy_policy");
        title = ConfigCtrl::GetStringByKey(privacy ? CustomLanguageKey::GoogleLoginPrivacyTitle
                                                   : CustomLanguageKey::GoogleLoginTermsTitle);
    }
    SetPlainText(legalPopupTitleText.Get(), title);

    // Version "3" with effective date "May" gives "v3 | May"; with one of them missing, the other
    // stands without the separator. With neither, the empty string still gets written, clearing
    // the line left by the previous document.
    std::string meta;
    if (document->version && !document->version->empty()) meta = "v" + *document->version;
    if (document->effective_at && !document->effective_at->empty())
        meta += (meta.empty() ? "" : " | ") + *document->effective_at;
    SetPlainText(legalPopupMetaText.Get(), meta);

    RenderDocumentContent(*document);
    // The scroll position is a fraction of the content's height, so the new layout has to be
    // settled before the view is moved to the top (1).
    engine::Canvas::ForceUpdateCanvases();
    if (legalPopupScrollRect) legalPopupScrollRect->SetVerticalNormalizedPosition(1);
}

void LoginGateway::RenderDocumentContent(const LoginLegalDocumentData& document) {
    // The same content root serves each document, so the previous body is cleared first.
    engine::RectTransform& content = *legalPopupContentRoot;
    // Destruction waits for the end of the frame; inactive children already leave the layout.
    for (int i = content.childCount() - 1; i >= 0; --i) {
        engine::GameObject& child = content.GetChild(i)->gameObject();
        child.SetActive(false);
        engine::Destroy(child);
    }
    bool rendered = false;
    // RenderBlock stands to the left of the ||; with the operands swapped, short-circuiting would
    // stop drawing after the first block that succeeded.
    if (document.blocks)
        for (const auto& block : *document.blocks) rendered = RenderBlock(block) || rendered;
    // Raw text is a fallback for the whole document, used when there are no blocks or when they
    // were all lists with nothing to show.
    if (!rendered) RenderRawText(document.raw_text);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

// Returns whether the block put something into the content root; only a list can report false.
// Types compare without regard to case, and an unknown type is drawn as a paragraph.
bool LoginGateway::RenderBlock(const LoginLegalBlockData& block) {
    std::string kind = engine::ToLowerInvariant(block.type.value_or(""));
    if (kind.empty()) kind = "paragraph";
    if (kind == "list") return RenderList(block);
    if (kind == "divider") {
        CreateDivider();
        return true;
    }
    const std::string text = BlockText(block.runs, block.text);
    if (kind == "heading") {
        // Levels other than 1 and 2 share the body size of 20 and stand out by bold alone.
        const int size = block.level == 1 ? 28 : block.level == 2 ? 24 : 20;
        CreateContentText(text, size, FontStyle::Bold, InkColor, 16);
    } else if (kind == "quote") {
        CreateContentText(text, 20, FontStyle::Italic, SecondaryInkColor, 12);
    } else {
        CreateContentText(text, 20, FontStyle::Normal, InkColor, 12);
    }
    return true;
}

bool LoginGateway::RenderList(const LoginLegalBlockData& block) {
    auto prefix = [&](int number) { return block.ordered ? std::to_string(number) + ". " : std::string("\u2022 "); };
    if (block.items && !block.items->empty()) {
        // Numbering restarts at 1 for each list block.
        int number = 1;
        for (const auto& item : *block.items) {
            CreateContentText(prefix(number++) + BlockText(item.runs, item.text), 20, FontStyle::Normal, InkColor, 10);
        }
        return true;
    }
    // A list without items but with text becomes a single entry, marked "1. " or with a bullet.
    if (block.text && !block.text->empty()) {
        CreateContentText(prefix(1) + BlockText(std::nullopt, block.text), 20, FontStyle::Normal, InkColor, 10);
        return true;
    }
    return false;
}

void LoginGateway::RenderRawText(const std::optional<std::string>& rawText) {
    const std::string normalized = LegalText::NormalizeLegalText(rawText);
    // Blank lines separate paragraphs, while a single line break stays inside its paragraph. Three
    // breaks in a row would leave one at the start of the next part, which Trim removes.
    for (const std::string& part : engine::Split(normalized, "\n\n")) {
        if (engine::IsNullOrWhiteSpace(part)) continue;
        CreateContentText(LegalText::EscapeRichText(engine::Trim(part)), 20, FontStyle::Normal, InkColor, 12);
    }
}

// Body text follows the title's font so that the two match; the runtime font serves only when the
// title element is missing.
engine::Font LoginGateway::DocumentFont() const {
    if (legalPopupTitleText) return legalPopupTitleText->font();
    return runtimeFont.name.empty() ? engine::Font::Builtin("LegacyRuntime.ttf") : runtimeFont;
}

// Rich text is switched on here, so callers must pass server text already escaped.
void LoginGateway::CreateContentText(const std::string& richText, int fontSize, FontStyle fontStyle, Color color,
                                     float bottomSpacing) {
    namespace ui = engine::ui;
    engine::Text& text = ui::CreateText("TextBlock", *legalPopupContentRoot, richText, fontSize, color);
    ui::Rect(text).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    // The spacing is part of the minimum height, not a separate margin: size 20 with spacing 12
    // reserves at least 32 units.
    text.gameObject().AddComponent<engine::LayoutElement>().SetMinHeight(static_cast<float>(fontSize) + bottomSpacing);
    text.gameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(engine::FitMode::PreferredSize);
    text.SetFont(DocumentFont());
    text.SetFontStyle(fontStyle);
    text.SetSupportRichText(true);
    text.SetAlignment(engine::TextAnchor::UpperLeft);
    text.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    text.SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    text.SetLineSpacing(1.24f);
    text.SetRaycastTarget(false);
}

void LoginGateway::CreateDivider() {
    namespace ui = engine::ui;
    engine::UIImage& divider = ui::CreateImage("Divider", *legalPopupContentRoot, DividerColor, DividerSprite());
    ui::Rect(divider).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1});
    auto& element = divider.gameObject().AddComponent<engine::LayoutElement>();
    // The slot height equals the sprite's 20 rows, which keeps its single opaque row about one
    // unit thick.
    element.SetPreferredHeight(20);
    element.SetMinHeight(20);
    divider.SetRaycastTarget(false);
}

}  // namespace Kelvado::OnlineSdk
