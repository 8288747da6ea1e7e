#pragma once
// The rich-text subset texts understand: <b>, <i>, <u>, <size=N> and <color=#RRGGBB[AA]> (or a
// colour name), closed by </b>, </i>, </u>, </size>, </color>. Anything else, including a
// closing tag with nothing open to close, shows as written. "&lt;" and "&gt;" decode to "<"
// and ">" so escaped text displays as written and never becomes a tag.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichTextSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<int> size;
    std::optional<Color> color;
    bool operator==(const RichTextSpan&) const = default;
};

// Splits `text` into runs of one style. Adjacent runs of the same style are merged.
std::vector<RichTextSpan> ParseRichText(std::string_view text);

// The visible characters of a rich text (tags removed, escapes decoded).
std::string StripRichText(std::string_view text);

}  // namespace engine
