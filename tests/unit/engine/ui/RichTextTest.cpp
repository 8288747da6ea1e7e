/*
 * Runs a table of markup strings through ParseRichText and compares the returned spans with the
 * expected ones, field by field. Unknown, malformed or stray markup has to come back as visible
 * text. A separate check covers StripRichText, which returns one plain string instead of spans.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// The rows fill this by position, so field order matters: {"b", true} means bold, and a row that
// sets a colour must spell out each field before it. Fields left out keep their defaults, so they
// also assert that a style is absent.
struct Expected {
    std::string text;
    bool bold = false, italic = false, underline = false;
    std::optional<int> size = std::nullopt;
    std::optional<Color> color = std::nullopt;
};

struct Case {
    const char* name;
    const char* input;
    std::vector<Expected> spans;
};

TEST(RichText, ParsesTheSupportedTags) {
    const Color blue = Color::FromHex("#0000FF");
    const Case cases[] = {
        {"plain", "Hello", {{"Hello"}}},
        {"bold", "a<b>b</b>c", {{"a"}, {"b", true}, {"c"}}},
        {"nested", "<b><i>x</i></b>", {{"x", true, true}}},
        {"underline", "<u>link</u>", {{"link", false, false, true}}},
        {"size", "<size=30>Big</size>", {{"Big", false, false, false, 30}}},
        {"colour", "Tap on <color=#0000FF>UNDO</color> to select it!",
         {{"Tap on "}, {"UNDO", false, false, false, std::nullopt, blue}, {" to select it!"}}},
        {"colour with alpha", "<color=#1A73E880>x</color>",
         {{"x", false, false, false, std::nullopt, Color::FromHex("#1A73E880")}}},
        {"named colour", "<color=blue>x</color>", {{"x", false, false, false, std::nullopt, blue}}},
        {"escapes decode", "&lt;b&gt;not bold&lt;/b&gt;", {{"<b>not bold</b>"}}},
        {"unknown tag shows", "<blink>x</blink>", {{"<blink>x</blink>"}}},
        {"bad colour shows", "<color=#12>x</color>", {{"<color=#12>x</color>"}}},
        {"stray closing tag shows", "a</b>b", {{"a</b>b"}}},
        {"unclosed tag runs to the end", "<b>a", {{"a", true}}},
        {"lone angle bracket", "1 < 2", {{"1 < 2"}}},
        {"tags are case-insensitive", "<B>x</B>", {{"x", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto spans = ParseRichText(c.input);
        // Fatal because the loop below indexes c.spans by the parsed count; a mismatch also ends
        // the test before the remaining rows run.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            EXPECT_EQ(spans[i].bold, c.spans[i].bold);
            EXPECT_EQ(spans[i].italic, c.spans[i].italic);
            EXPECT_EQ(spans[i].underline, c.spans[i].underline);
            EXPECT_EQ(spans[i].size, c.spans[i].size);
            EXPECT_EQ(spans[i].color, c.spans[i].color);
        }
    }
}

TEST(RichText, StripKeepsOnlyVisibleCharacters) {
    // Tags disappear and &lt; becomes <, while &amp; is expected to come through as typed.
    EXPECT_EQ(StripRichText("<b>Terms</b> &amp; <i>Privacy</i> &lt;3"), "Terms &amp; Privacy <3");
}

}  // namespace
