#pragma once
// The text rules of the legal documents shown before sign-in. Server text is shown as text:
// document bodies keep only the line structure of their HTML (paragraphs, line breaks, list
// items) and are escaped before they reach a rich-text element, and titles are flattened to
// one plain line that is always drawn with rich text off.

#include <optional>
#include <string>
#include <string_view>

namespace Kelvado::OnlineSdk {

class LegalText {
public:
    // Character references decoded, no-break spaces made plain spaces.
    static std::string NormalizeInlineText(std::string_view text);
    static std::string NormalizeInlineText(const std::string& text) { return NormalizeInlineText(std::string_view(text)); }
    static std::string NormalizeInlineText(const char* text) { return NormalizeInlineText(std::string_view(text)); }
    static std::string NormalizeInlineText(const std::optional<std::string>& text) {
        return NormalizeInlineText(text ? std::string_view(*text) : std::string_view());
    }
    // The plain text of an HTML-ish body: <br> and block ends become line breaks, list items
    // start a line with "- ", every other tag goes; line ends are unified, spaces around line
    // breaks dropped, more than one blank line reduced to one, and the ends trimmed.
    static std::string NormalizeLegalText(std::string_view text);
    static std::string NormalizeLegalText(const std::string& text) { return NormalizeLegalText(std::string_view(text)); }
    static std::string NormalizeLegalText(const char* text) { return NormalizeLegalText(std::string_view(text)); }
    static std::string NormalizeLegalText(const std::optional<std::string>& text) {
        return NormalizeLegalText(text ? std::string_view(*text) : std::string_view());
    }
    // "<" and ">" as the rich-text escapes, so text never turns into a tag.
    static std::string EscapeRichText(std::string_view text);
    // A title on one line: tags dropped, references decoded, line breaks made spaces, runs of
    // white space collapsed, trimmed. The result may hold "<" again (from "&lt;"), so it is
    // for elements that draw without rich text.
    static std::string SanitizeDisplayText(std::string_view text);
    static std::string SanitizeDisplayText(const std::string& text) { return SanitizeDisplayText(std::string_view(text)); }
    static std::string SanitizeDisplayText(const char* text) { return SanitizeDisplayText(std::string_view(text)); }
    static std::string SanitizeDisplayText(const std::optional<std::string>& text) {
        return SanitizeDisplayText(text ? std::string_view(*text) : std::string_view());
    }
};

}  // namespace Kelvado::OnlineSdk
