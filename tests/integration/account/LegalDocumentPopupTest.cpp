// The legal document pop-up: header lines, and the body rendered from blocks (headings,
// paragraphs, quotes, lists, dividers, inline runs) or from raw text, with server text shown
// as text.

#include "tests/integration/account/GatewayTestSupport.h"

namespace gateway_test {
namespace {

// Builds legal documents in memory, opens each one by tapping the terms link, and checks the text
// objects the pop-up makes from it. Block and List make the block data, WithBlocks puts it into a
// document, Open shows that document, and Lines reads the resulting text back in order. One
// gateway serves a whole test, so a test that opens several documents taps the overlay between
// them to close the pop-up.
LoginLegalBlockData Block(std::string type, std::string text = {}) {
    LoginLegalBlockData block;
    block.type = std::move(type);
    block.text = std::move(text);
    return block;
}

// The empty emplace makes the optional item list present before the loop pushes through it. It
// also means a call with no items gives a present but empty list, unlike a bare Block("list"),
// where the list is absent.
LoginLegalBlockData List(bool ordered, std::vector<std::string> items) {
    LoginLegalBlockData block = Block("list");
    block.ordered = ordered;
    block.items.emplace();
    for (auto& text : items) block.items->push_back(LoginLegalListItemData{std::move(text), std::nullopt});
    return block;
}

struct PopupFixture : GatewayFixture {
    // The document becomes the only one in its bundle, so the terms link opens it whatever its
    // type. The method must return void because ASSERT_TRUE leaves the function with a plain
    // return.
    void Open(LoginLegalDocumentData document) {
        ShowWith(Bundle({std::move(document)}));
        Tap("Card/AgreementRow/TermsLink");
        ASSERT_TRUE(gateway->IsLegalPopupOpen());
    }
    LoginLegalDocumentData WithBlocks(std::vector<LoginLegalBlockData> blocks) {
        LoginLegalDocumentData document = Document("terms_of_service", "Terms");
        document.blocks = std::move(blocks);
        return document;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (engine::Text* text : ContentTexts()) lines.push_back(text->text());
        return lines;
    }
};

struct HeadingCase {
    int level;
    int size;
};

TEST_F(PopupFixture, HeadingsAreBoldAndSizedByLevel) {
    // Levels 1, 2 and 3 step down through 28, 24 and 20. Level 6 expects 20 as well, so deeper
    // headings stop shrinking at the level 3 size.
    for (HeadingCase c : {HeadingCase{1, 28}, HeadingCase{2, 24}, HeadingCase{3, 20}, HeadingCase{6, 20}}) {
        LoginLegalBlockData heading = Block("Heading", "Scope");
        heading.level = c.level;
        Open(WithBlocks({heading}));
        auto texts = ContentTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text(), "Scope");
        EXPECT_EQ(texts[0]->fontSize(), c.size) << "level " << c.level;
        EXPECT_EQ(texts[0]->fontStyle(), engine::FontStyle::Bold);
        EXPECT_EQ(texts[0]->color(), LoginGateway::InkColor);
        // Closes the pop-up so that the check in the next Open proves a new opening rather than
        // one left over from this pass.
        Tap("LegalPopupOverlay");
    }
}

TEST_F(PopupFixture, ListsNumberOrBulletTheirLines) {
    LoginLegalBlockData textOnly = Block("list", "lonely");
    textOnly.ordered = true;
    // Four blocks give 3 + 2 + 1 + 0 lines. Numbering starts again in each list, a list with text
    // but no items becomes a single line, and one with neither adds nothing.
    Open(WithBlocks({List(true, {"one", "two", "three"}), List(false, {"a", "b"}), textOnly, Block("list")}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1. one", "2. two", "3. three", "\u2022 a", "\u2022 b", "1. lonely"}));
    for (engine::Text* text : ContentTexts()) EXPECT_EQ(text->fontSize(), 20);
}

TEST_F(PopupFixture, ParagraphsQuotesDividersAndRuns) {
    LoginLegalBlockData runs = Block("paragraph");
    // The run marked with all three flags expects only bold and italic tags, so one flag leaves no
    // trace in the string. The address of the linked run does not appear either; the link shows
    // only as a colour.
    runs.runs = std::vector<LoginLegalInlineRunData>{
        {"Read ", false, false, false, std::nullopt},
        {"this", true, true, true, std::nullopt},
        {" <here>", false, false, false, "https://example.com"},
    };
    // An empty type still shows its text as a paragraph. The divider makes an object but no text,
    // which is why four blocks leave three texts.
    Open(WithBlocks({Block("", "Plain <b>tag</b> &amp; text"), Block("QUOTE", "Said"), Block("divider"), runs}));
    auto texts = ContentTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text(), "Plain tag & text");
    EXPECT_EQ(texts[1]->fontStyle(), engine::FontStyle::Italic);
    EXPECT_EQ(texts[1]->color(), LoginGateway::SecondaryInkColor);
    // Runs are joined into one rich text string, so literal angle brackets from a run must be
    // escaped here. The plain paragraph above has its tags removed instead.
    EXPECT_EQ(texts[2]->text(), "Read <i><b>this</b></i><color=#1A73E8> &lt;here&gt;</color>");
    EXPECT_TRUE(texts[2]->supportRichText());
    EXPECT_EQ(ActiveContentChildren("Divider"), 1);
}

TEST_F(PopupFixture, RawTextWithTwoParagraphsGivesTwoBlocks) {
    LoginLegalDocumentData document = Document("terms_of_service", "Terms");
    // The line break between the two paragraphs must not produce an empty third line.
    document.raw_text = "<p>First paragraph.</p>\r\n<p>Second <em>one</em>.</p>";
    Open(document);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"First paragraph.", "Second one."}));

    // Blocks that render nothing leave the raw text to show; opening again replaces the content.
    document.blocks = std::vector<LoginLegalBlockData>{Block("list")};
    document.raw_text = "Only this";
    Tap("LegalPopupOverlay");
    Open(document);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Only this"}));
}

TEST_F(PopupFixture, HeaderShowsTheSanitisedTitleAndTheMetaLine) {
    LoginLegalDocumentData document = Document("terms_of_service", "<b>Terms</b> &amp; Conditions");
    document.version = "3";
    document.effective_at = "2026-01-01";
    Open(document);
    EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/PopupCard/Header/Title")->text(), "Terms & Conditions");
    EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/PopupCard/Header/Meta")->text(), "v3 | 2026-01-01");

    Tap("LegalPopupOverlay");
    // A title of spaces counts as missing, so the header falls back to the type with its
    // underscore turned into a space. With no version set, the meta line is the date alone,
    // without the separator.
    document = Document("Privacy_Policy", "  ");
    document.effective_at = "2026-02-02";
    Open(document);
    EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/PopupCard/Header/Title")->text(), "Privacy Policy");
    EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/PopupCard/Header/Meta")->text(), "2026-02-02");
}

// A title whose references decode to rich-text tags is shown as written, never as markup.
TEST_F(PopupFixture, ServerTitlesNeverBecomeMarkup) {
    // Real tags are stripped before references are decoded, so the decoded brackets survive as
    // characters. They stay harmless only while rich text is off, both in the header and on the
    // link label.
    Open(Document("terms_of_service", "&lt;size=90&gt;&lt;color=#FF0000&gt;Fake&lt;/color&gt;&lt;/size&gt;"));
    for (const char* path : {"LegalPopupOverlay/PopupCard/Header/Title", "Card/AgreementRow/TermsLink/Text"}) {
        engine::Text* text = Get<engine::Text>(path);
        EXPECT_FALSE(text->supportRichText()) << path;
    }
    EXPECT_EQ(Get<engine::Text>("LegalPopupOverlay/PopupCard/Header/Title")->text(),
              "<size=90><color=#FF0000>Fake</color></size>");
}

TEST_F(PopupFixture, ALongDocumentScrollsFromTheTop) {
    LoginLegalDocumentData document = Document("terms_of_service", "Terms");
    // Gives the optional raw text a value first, because the loop appends through it.
    document.raw_text = "";
    for (int i = 0; i < 40; ++i) *document.raw_text += "<p>Clause " + std::to_string(i) + " of a long text.</p>\n";
    Open(document);
    EXPECT_EQ(ContentTexts().size(), 40u);
    // One frame passes before the heights and the scroll position are read, so they reflect the
    // opened content. A normalised position of 1 is the top.
    shell.Step();
    engine::ScrollRect* scroll = gateway->legalPopupScrollRect.Get();
    EXPECT_GT(gateway->legalPopupContentRoot->height(), scroll->viewport()->height());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
}

}  // namespace
}  // namespace gateway_test
