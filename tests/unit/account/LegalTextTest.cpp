// The text rules of the legal documents: bodies keep their line structure and lose their tags,
// titles become one plain line, and rich-text escapes keep server text from becoming tags.

#include <gtest/gtest.h>

#include "src/account/HtmlCharacterReferences.h"
#include "src/account/LegalText.h"

namespace {

using Kelvado::OnlineSdk::HtmlCharacterReferences;
using Kelvado::OnlineSdk::LegalText;

struct Case {
    const char* input;
    const char* expected;
};

TEST(LegalText, NormalizeLegalTextKeepsLinesAndDropsTags) {
    const Case cases[] = {
        {"", ""},
        {"  \n\t ", ""},
        {"<p>First</p><p>Second</p>", "First\nSecond"},
        {"one<br>two<BR/>three< br / >four", "one\ntwo\nthree\nfour"},
        {"<ul><li>a</li><li>b</li></ul>", "- a\n\n- b"},
        {"<H2>Title</h2 >body", "Title\nbody"},
        {"<section>x</section><article>y</article><div>z</div>", "x\ny\nz"},
        {"<span class=\"k\">kept</span> <a href='u'>text</a>", "kept text"},
        {"a\r\nb\rc", "a\nb\nc"},
        {"a   \n   b", "a\nb"},
        {"a\n\n\n\n\nb", "a\n\nb"},
        {"caf&eacute; &amp; tea&nbsp;time", "café & tea time"},
        // Escaped tags decode first and are then removed like any other tag.
        {"&lt;b&gt;bold&lt;/b&gt;", "bold"},
        {"x > y", "x > y"},
        {"<> stays", "<> stays"},
        {"<p>unclosed <b", "unclosed <b"},
    };
    for (const Case& c : cases) EXPECT_EQ(LegalText::NormalizeLegalText(c.input), c.expected) << c.input;
}

TEST(LegalText, SanitizeDisplayTextGivesOnePlainLine) {
    const Case cases[] = {
        {"", ""},
        {"<b>Terms</b> &amp; Conditions", "Terms & Conditions"},
        {"  Privacy\r\n  Policy  ", "Privacy Policy"},
        {"Tab\tstays", "Tab\tstays"},
        {"Cut <i", "Cut"},
        {"&#169; &#x2122;", "\u00A9 \u2122"},
        // Decoded after the tags went: the result may read as a tag, so titles draw without
        // rich text.
        {"&lt;size=80&gt;Big&lt;/size&gt;", "<size=80>Big</size>"},
    };
    for (const Case& c : cases) EXPECT_EQ(LegalText::SanitizeDisplayText(c.input), c.expected) << c.input;
}

TEST(LegalText, EscapeRichTextAndInlineNormalisation) {
    EXPECT_EQ(LegalText::EscapeRichText("<b>x</b> & y"), "&lt;b&gt;x&lt;/b&gt; & y");
    EXPECT_EQ(LegalText::EscapeRichText(""), "");
    EXPECT_EQ(LegalText::NormalizeInlineText(std::optional<std::string>{}), "");
    EXPECT_EQ(LegalText::NormalizeInlineText("a&nbsp;b\u00A0c &lt;i&gt;"), "a b c <i>");
}

TEST(HtmlCharacterReferences, DecodesNamedAndNumericReferencesOnly) {
    const Case cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&AElig;&aelig;&euro;&hellip;", "\u00C6\u00E6\u20AC\u2026"},
        {"&#38;&#x26;&#X26;", "&&&"},
        {"&#128512;", "\U0001F600"},
        {"&amp", "&amp"},                      // no ";": left as written
        {"&unknown; &AMP;", "&unknown; &AMP;"},  // names are case-sensitive
        {"&#xD800; &#0; &#x110000; &#;", "&#xD800; &#0; &#x110000; &#;"},
        {"&&amp;;", "&&;"},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlCharacterReferences::Decode(c.input), c.expected) << c.input;
}

// A long document is scanned, not matched recursively, so it cannot exhaust the stack.
TEST(LegalText, LongDocumentsNormaliseInLinearTime) {
    std::string body;
    for (int i = 0; i < 5000; ++i) body += "<p>Clause &amp; text   \r\n</p>";
    std::string normalized = LegalText::NormalizeLegalText(body);
    EXPECT_EQ(normalized.substr(0, 28), "Clause & text\n\nClause & text");
    EXPECT_EQ(normalized.find('<'), std::string::npos);
}

}  // namespace
