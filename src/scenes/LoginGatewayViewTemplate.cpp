/*
 * Builds the sign-in page as a separate root canvas and registers its builder under the gateway's
 * view path. Small helpers make the repeated parts (sliced shapes, card lines, row texts and
 * links), and three larger builders use them for the badge, the card and the legal pop-up. Texts
 * are created empty and objects get fixed names, while the gateway component is attached last,
 * once the tree is whole. Shapes and texts that should not take a tap have their raycast target
 * switched off, so the button or page behind them receives it.
 */
#include "src/scenes/LoginGatewayViewTemplate.h"

#include "engine/core/Templates.h"
#include "src/account/LoginGateway.h"
#include "src/scenes/GoogleGlyph.h"
#include "src/scenes/uikit/UiKit.h"

namespace KelvadoPuzzle {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::ProceduralSprites;
using Gateway = Kelvado::OnlineSdk::LoginGateway;

// The view is laid out for a 540 x 960 screen (its sizes are screen pixels there), where the
// main canvas uses 1080 x 1920. A nested canvas cannot scale differently from its root without
// its texts being rasterised at the wrong pixel size, so the view is a root canvas of its own
// in the scene of the canvas it was asked to go under, with its own scaler.
constexpr engine::Vec2 kReferenceResolution{540, 960};

// The shape is drawn on a 128 x 128 square, so a radius must stay below 64 to leave a middle to
// stretch: radius 48 uses 96 for two corners and leaves 32.
engine::Sprite Rounded(float radius, float outline = 0, Color outlineColor = {}) {
    engine::ShapeStyle style;
    style.outlineWidth = outline;
    style.outline = outlineColor;
    return ProceduralSprites::RoundedRect(128, 128, radius, style);
}

// Sliced drawing keeps the corners at their own size and stretches only the middle, so one small
// sprite fits a card or a button without distorted corners.
engine::UIImage& SlicedImage(const char* name, engine::Transform& parent, Color color, engine::Sprite sprite) {
    engine::UIImage& image = ui::CreateImage(name, parent, color, std::move(sprite));
    image.SetType(engine::ImageType::Sliced);
    return image;
}

// Adds one centred line or paragraph to the card. The anchors span the card's width and the -64
// takes 32 off each side, so the 508 wide card leaves 444 for text, which wraps there. centreY
// counts upwards from the card's middle.
engine::Text& CardText(const char* name, engine::Transform& card, int size, float centreY, float height, Color color,
                       bool bold = false) {
    engine::Text& text = ui::CreateText(name, card, "", size, color, engine::TextAnchor::MiddleCenter);
    ui::Rect(text).Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, centreY}, {-64, height});
    text.SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    text.SetRaycastTarget(false);
    if (bold) text.SetFontStyle(engine::FontStyle::Bold);
    return text;
}

// "Card/GoogleSignInButton": a white pill with a grey rim and a soft lip below it, the glyph at
// the left and the label centred.
engine::Button& BuildSignInButton(engine::Transform& card, float centreY) {
    constexpr engine::Vec2 size{428, 76};
    engine::UIImage& lip = SlicedImage("GoogleSignInButtonLip", card, UiKit::Hex("#CBD5E1"), Rounded(36));
    // Created before the body, the lip is drawn beneath it. Both have the same size and the lip
    // sits 5 lower, so only a 5 unit strip shows under the button.
    ui::Rect(lip).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, centreY - 5}, size);
    lip.SetRaycastTarget(false);

    engine::UIImage& body = SlicedImage("GoogleSignInButton", card, Color{1, 1, 1, 1},
                                        Rounded(36, 3, UiKit::Hex("#DADCE0")));
    ui::Rect(body).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, centreY}, size);
    // The button goes on the body, whose image is the tap target; lip, glyph and label let taps
    // through.
    engine::Button& button = body.gameObject().AddComponent<engine::Button>();

    engine::UIImage& glyph = ui::CreateImage("GoogleGlyph", body.transform(), Color{1, 1, 1, 1}, GoogleGlyphSprite());
    ui::Rect(glyph).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {26, 0}, {36, 36});
    glyph.SetRaycastTarget(false);

    engine::Text& label = ui::CreateText("ButtonText", body.transform(), "", 28, Gateway::PrimaryButtonTextColor,
                                         engine::TextAnchor::MiddleCenter);
    ui::Rect(label).Stretch();
    // The text area runs from 56 to 412 of the 428 units, so its middle is at 234, 20 to the right
    // of the button's own middle, which makes up for the glyph at the left.
    ui::Rect(label).SetOffsets({56, 0}, {-16, 0});
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetRaycastTarget(false);
    return button;
}

engine::Text& RowText(const char* name, engine::Transform& row) {
    engine::Text& text = ui::CreateText(name, row, "", 20, Gateway::SecondaryInkColor, engine::TextAnchor::MiddleLeft);
    text.SetRaycastTarget(false);
    return text;
}

// The image is the tap target and the label stretched over it ignores taps. With no transition the
// button does not tint that image when pressed.
engine::Button& RowLink(const char* name, engine::Transform& row) {
    engine::UIImage& target = ui::CreateImage(name, row, Color{1, 1, 1, 1}, ProceduralSprites::White());
    engine::Button& button = target.gameObject().AddComponent<engine::Button>();
    button.SetTransition(engine::Transition::None);
    engine::Text& label = ui::CreateText("Text", target.transform(), "", 20, Gateway::LinkActiveColor,
                                         engine::TextAnchor::MiddleCenter);
    ui::Rect(label).Stretch();
    label.SetRaycastTarget(false);
    return button;
}

// "Card/AgreementRow": tick box, "I agree to", terms link, "and", privacy link, in one centred
// row that fits its contents.
void BuildAgreementRow(engine::Transform& card, float centreY) {
    engine::RectTransform& row = ui::CreateRect("AgreementRow", &card);
    row.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, centreY}, {440, 32});
    // The group gives each child its preferred size without spreading spare room among them, and
    // the fitter then sizes the row to their sum. Because the pivot is the centre, longer texts
    // widen the row equally to both sides; the 440 x 32 set above is just a starting size.
    auto& layout = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetChildControlSize(true, true);
    layout.SetChildForceExpand(false, false);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout.SetSpacing(5);
    auto& fitter = row.gameObject().AddComponent<engine::ContentSizeFitter>();
    fitter.SetHorizontalFit(engine::FitMode::PreferredSize);
    fitter.SetVerticalFit(engine::FitMode::PreferredSize);

    engine::UIImage& box = SlicedImage("AgreementToggle", row, Gateway::AgreementUncheckedColor,
                                   Rounded(24, 5, UiKit::Hex("#8A94A6")));
    box.gameObject().AddComponent<engine::Button>();
    auto& boxSize = box.gameObject().AddComponent<engine::LayoutElement>();
    // The layout group controls child sizes, so a size set on the rectangle would be overwritten.
    // Equal minimum and preferred values hold the tick box at 28 x 28.
    boxSize.SetMinWidth(28), boxSize.SetPreferredWidth(28), boxSize.SetMinHeight(28), boxSize.SetPreferredHeight(28);
    engine::Text& check = ui::CreateText("Checkmark", box.transform(), "", 22, Gateway::AgreementCheckmarkColor,
                                         engine::TextAnchor::MiddleCenter);
    ui::Rect(check).Stretch();
    check.SetRaycastTarget(false);

    // The group places children in the order they are created, so these calls fix the reading
    // order from left to right.
    RowText("AgreementPrefix", row);
    RowLink("TermsLink", row);
    RowText("AgreementConnector", row);
    RowLink("PrivacyLink", row);
}

// Offsets are from the card's centre, whose edges lie at +216 and -216. From the top, the title
// covers 182 to 122, the description 118 to 22, the button 4 to -72 with its lip down to -77, the
// status -84 to -112 and the row -130 to -162. Changing one height means checking its neighbours.
void BuildCard(engine::Transform& root) {
    engine::UIImage& card = SlicedImage("Card", root, Gateway::SurfaceColor, Rounded(48));
    ui::Rect(card).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -16}, {508, 432});
    engine::Transform& c = card.transform();
    CardText("Title", c, 44, 152, 60, Gateway::InkColor, true);
    CardText("Description", c, 24, 70, 96, Gateway::SecondaryInkColor).SetLineSpacing(1.1f);
    BuildSignInButton(c, -34);
    CardText("Status", c, 20, -98, 28, Gateway::StatusColor);
    BuildAgreementRow(c, -146);
}

// Above the card, four blocks of the game's colours: the sign-in page still looks like the game.
void BuildBadge(engine::Transform& root) {
    // The badge's lower edge is at 290 - 32 = 258 and the card's upper edge at -16 + 216 = 200,
    // which leaves 58 between them.
    engine::RectTransform& badge = ui::CreateRect("Badge", &root);
    badge.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 290}, {232, 64});
    const char* colours[] = {"#E53935", "#FDD835", "#43A047", "#1E88E5"};
    for (int i = 0; i < 4; ++i) {
        // The shape is white fading to light grey, and the image's tint multiplies it, so each
        // block shows its own colour with a darker foot.
        engine::ShapeStyle style;
        style.gradient = true;
        style.fill = Color{1, 1, 1, 1};
        style.fillBottom = Color{0.82f, 0.82f, 0.82f, 1};
        engine::UIImage& block =
            SlicedImage("Block", badge, UiKit::Hex(colours[i]), ProceduralSprites::RoundedRect(64, 64, 14, style));
        // Blocks are 52 wide at steps of 58, so there are gaps of 6; the last one runs from 174 to
        // 226 within the 232 wide badge.
        ui::Rect(block).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {static_cast<float>(i) * 58, 0}, {52, 52});
        block.SetRaycastTarget(false);
    }
}

// "LegalPopupOverlay": a scrim that closes on any tap, the document card and the hint below it.
void BuildLegalPopup(engine::Transform& root) {
    engine::UIImage& overlay = ui::CreateImage("LegalPopupOverlay", root, UiKit::Hex("#0B1220").WithAlpha(0.78f));
    ui::Rect(overlay).Stretch();
    overlay.gameObject().AddComponent<engine::Button>().SetTransition(engine::Transition::None);

    engine::Text& hint = ui::CreateText("TapHint", overlay.transform(), "", 22, Color{1, 1, 1, 0.86f},
                                        engine::TextAnchor::MiddleCenter);
    // The hint covers 28 to 68 above the bottom edge, and the card below starts at 88, so they
    // stay 20 apart.
    ui::Rect(hint).Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {-32, 40});
    hint.SetRaycastTarget(false);

    engine::UIImage& card = SlicedImage("PopupCard", overlay.transform(), Gateway::SurfaceColor, Rounded(48));
    ui::Rect(card).Stretch();
    // The insets follow the screen instead of a fixed size: at 540 x 960 the card is 500 wide and
    // 824 high.
    ui::Rect(card).SetOffsets({20, 88}, {-20, -48});

    engine::UIImage& header = SlicedImage("Header", card.transform(), Gateway::SurfaceSecondaryColor, Rounded(48));
    ui::Rect(header).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 104});
    header.SetRaycastTarget(false);
    engine::Text& title = ui::CreateText("Title", header.transform(), "", 28, Gateway::InkColor,
                                         engine::TextAnchor::MiddleLeft);
    // The title starts 24 from the left and is 96 narrower than the header, so it ends 72 from the
    // right. The close disc reaches 20 + 48 = 68 from that edge, which keeps long titles off it.
    // The meta line uses the same width.
    ui::Rect(title).Set({0, 1}, {1, 1}, {0, 1}, {24, -18}, {-96, 40});
    title.SetFontStyle(engine::FontStyle::Bold);
    title.SetRaycastTarget(false);
    engine::Text& meta = ui::CreateText("Meta", header.transform(), "", 20, Gateway::SecondaryInkColor,
                                        engine::TextAnchor::MiddleLeft);
    ui::Rect(meta).Set({0, 1}, {1, 1}, {0, 1}, {24, -60}, {-96, 28});
    meta.SetRaycastTarget(false);
    // A round close mark: the whole overlay closes on a tap, the mark says so at a glance.
    engine::UIImage& closeDisc = ui::CreateImage("Close", header.transform(), UiKit::Hex("#E2E8F0"),
                                                 ProceduralSprites::Circle(64));
    ui::Rect(closeDisc).Set({1, 1}, {1, 1}, {1, 1}, {-20, -28}, {48, 48});
    closeDisc.SetRaycastTarget(false);
    engine::UIImage& cross = ui::CreateImage("Icon", closeDisc.transform(), UiKit::Hex("#475569"),
                                             ProceduralSprites::Icon(engine::IconShape::Cross, 64));
    ui::Rect(cross).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {26, 26});
    cross.SetRaycastTarget(false);

    engine::ScrollRect& scroll = ui::CreateScrollView("ScrollView", card.transform(), Color{1, 1, 1, 1});
    ui::Rect(scroll).Stretch();
    // The top inset of 116 clears the 104 high header with 12 to spare.
    ui::Rect(scroll).SetOffsets({16, 16}, {-16, -116});
    if (auto* image = scroll.gameObject().GetComponent<engine::UIImage>()) image->SetSprite(Rounded(32));
    if (engine::RectTransform* content = scroll.content()) {
        auto* layout = content->gameObject().GetComponent<engine::VerticalLayoutGroup>();
        layout->SetPadding({20, 26, 20, 24});
        layout->SetSpacing(12);
    }
    // The pop-up is part of the view from the start but stays hidden until something activates it.
    overlay.gameObject().SetActive(false);
}

// The parent passed in is not used, as the view makes its own root canvas.
engine::GameObject& BuildLoginGatewayView(engine::Transform*) {
    engine::Canvas& canvas = ui::CreateCanvas("LoginGatewayView");
    ui::AddScaler(canvas, kReferenceResolution, 0.5f);
    engine::RectTransform& root = ui::Rect(canvas);
    engine::GameObject& go = root.gameObject();
    // The page itself catches taps, so nothing below the sign-in screen reacts to them.
    engine::UIImage& page = go.AddComponent<engine::UIImage>();
    page.SetColor(Gateway::PageScrimColor);

    // Later siblings are drawn over earlier ones, so the pop-up has to be built after the badge
    // and the card to cover them.
    BuildBadge(root);
    BuildCard(root);
    BuildLegalPopup(root);
    // Attached after the builders, so the component finds the whole tree in place.
    go.AddComponent<Gateway>();
    return go;
}

}  // namespace

void RegisterLoginGatewayViewTemplate(engine::Templates& templates) {
    templates.Register(Gateway::ViewPath, engine::Template{"LoginGatewayView", BuildLoginGatewayView});
}

}  // namespace KelvadoPuzzle
