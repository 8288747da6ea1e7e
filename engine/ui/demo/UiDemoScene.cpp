/*
 * Builds a reward dialog purely from code: camera, event system and scaled canvas first, then a
 * backdrop and a card. The card's vertical layout stacks the title, body, reward chips, reminder,
 * progress and buttons in the order they are created, so moving a block in the code moves it on
 * screen. Blocks whose children are placed by hand tell the column their height through a
 * LayoutElement.
 */
#include "engine/ui/demo/UiDemoScene.h"

#include "engine/render/ProceduralSprites.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuild.h"
#include "engine/world/Camera.h"

namespace engine {
namespace {

Color Hex(const char* hex) { return Color::FromHex(hex); }

// A chip of the reward row: a round icon over a short label.
void AddRewardChip(Transform& row, IconShape icon, const char* label, Color tint) {
    UIImage& chip = ui::CreateImage(label, row, Hex("#EEF2F8"), ProceduralSprites::RoundedRect(64, 64, 24));
    auto& element = chip.gameObject().AddComponent<LayoutElement>();
    // The icon and label below are placed by hand and fit this height: the icon covers 18 to 90
    // from the top and the label 14 to 58 from the bottom, which leaves 170 - 90 - 58 = 22 between
    // them.
    element.SetPreferredHeight(170);
    UIImage& glyph = ui::CreateImage("Icon", chip.transform(), tint, ProceduralSprites::Icon(icon, 96));
    // Anchors and pivot all sit at the top centre, so -18 moves the icon down from the chip's top
    // edge.
    ui::Rect(glyph).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -18}, {72, 72});
    glyph.SetPreserveAspect(true);
    Text& text = ui::CreateText("Label", chip.transform(), label, 30, Hex("#334155"), TextAnchor::MiddleCenter);
    // Anchored across the full width of the bottom edge, so the width 0 means no difference from
    // the chip's width, while 44 is a real height.
    ui::Rect(text).Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {0, 44});
    text.SetFontStyle(FontStyle::Bold);
}

}  // namespace

void BuildUiDemoScene(Scene&) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Hex("#3B4A6B"));

    // Comes before the widgets are built; the toggle, slider and buttons depend on an event system
    // for their input.
    EventSystem::EnsureExists();

    Canvas& canvas = ui::CreateCanvas("Canvas");
    // 0.5 weighs width and height equally when the screen's shape differs from 1080 x 1920.
    ui::AddScaler(canvas, {1080, 1920}, 0.5f);
    Transform& root = canvas.transform();

    // A dimmed backdrop that swallows taps around the dialog.
    UIImage& scrim = ui::CreateImage("Scrim", root, Hex("#0C121F").WithAlpha(0.55f));
    ui::Rect(scrim).Stretch();

    UIImage& card = ui::CreateImage("Card", root, Hex("#F8FAFC"), ProceduralSprites::RoundedRect(128, 128, 48));
    // Only the width of 920 is lasting. The height of 1180 is a starting value, since the
    // ContentSizeFitter added below sets it from the column's content.
    ui::Rect(card).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 1180});
    auto& column = card.gameObject().AddComponent<VerticalLayoutGroup>();
    column.SetPadding({56, 56, 64, 56});
    column.SetSpacing(36);
    column.SetChildControlSize(true, true);
    // Rows are widened to fill the card but keep their preferred heights; with the height fitted
    // to the content there is no spare space to share out.
    column.SetChildForceExpand(true, false);
    card.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);

    Text& title = ui::CreateText("Title", card.transform(), "Daily Reward", 64, Hex("#202124"), TextAnchor::MiddleCenter);
    title.SetFontStyle(FontStyle::Bold);

    // The escaped bytes are the UTF-8 forms of a bullet and a check mark; the tags are rich text
    // markup.
    Text& body = ui::CreateText("Body", card.transform(),
                                "Come back <b>every day</b> to collect <color=#1A73E8>free coins</color> and "
                                "boosters. Your streak keeps growing while you play \xE2\x80\xA2 day <i>3 of 7</i> \xE2\x9C\x93",
                                36, Hex("#5F6368"), TextAnchor::UpperCenter);
    body.SetLineSpacing(1.24f);

    RectTransform& row = ui::CreateRect("Rewards", &card.transform());
    auto& rowLayout = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    rowLayout.SetSpacing(24);
    // The three chips share the row's width, and the row gets its height from the 170 each chip
    // prefers.
    rowLayout.SetChildControlSize(true, true);
    rowLayout.SetChildForceExpand(true, false);
    AddRewardChip(row, IconShape::Star, "x2 Stars", Hex("#F5B301"));
    AddRewardChip(row, IconShape::Heart, "+1 Life", Hex("#E5484D"));
    AddRewardChip(row, IconShape::Plus, "Booster", Hex("#1A73E8"));

    RectTransform& remind = ui::CreateRect("Remind", &card.transform());
    // No layout group measures this row's children, so the height has to be stated here.
    remind.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(64);
    Toggle& toggle = ui::CreateToggle("Toggle", remind, Hex("#1A73E8"), Hex("#FFFFFF"),
                                      ProceduralSprites::RoundedRect(48, 48, 12),
                                      ProceduralSprites::Icon(IconShape::Check, 64));
    ui::Rect(toggle).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {60, 60});
    // Ticks the box as an initial state, without raising the change event.
    toggle.SetIsOnWithoutNotify(true);
    Text& remindLabel = ui::CreateText("Label", remind, "Remind me tomorrow", 34, Hex("#202124"), TextAnchor::MiddleLeft);
    ui::Rect(remindLabel).Stretch();
    // Starts the label after the box: 60 for its width plus a gap of 24 makes 84.
    ui::Rect(remindLabel).SetOffsets({84, 0}, {0, 0});

    RectTransform& progress = ui::CreateRect("Progress", &card.transform());
    // Room for a 40 high label at the top and a 32 high slider at the bottom, with 96 - 40 - 32 =
    // 24 between them.
    progress.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(96);
    Text& progressLabel = ui::CreateText("Label", progress, "Streak progress  3 / 7", 30, Hex("#5F6368"));
    ui::Rect(progressLabel).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
    Slider& slider = ui::CreateSlider("Slider", progress, Hex("#E2E8F0"), Hex("#34A853"),
                                      ProceduralSprites::RoundedRect(40, 40, 16));
    ui::Rect(slider).Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 32});
    // About 0.43, the same share as the "3 / 7" in the label; change the two together.
    slider.SetValue(3.0f / 7.0f);

    RectTransform& buttons = ui::CreateRect("Buttons", &card.transform());
    buttons.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(120);
    auto& buttonRow = buttons.gameObject().AddComponent<HorizontalLayoutGroup>();
    buttonRow.SetSpacing(32);
    buttonRow.SetChildControlSize(true, true);
    // Unlike the chip row, this one also stretches its children in height, so both buttons fill
    // the 120.
    buttonRow.SetChildForceExpand(true, true);
    Sprite pill = ProceduralSprites::RoundedRect(120, 120, 56);
    ui::CreateButton("Later", buttons, "Later", Hex("#E8EDF3"), Hex("#334155"), 40, pill);
    Button& claim = ui::CreateButton("Claim", buttons, "Claim", Hex("#1A73E8"), Hex("#FFFFFF"), 40, pill);
    // The lookup returns a pointer, so a button without a label is passed over.
    if (Text* label = ui::ButtonLabel(claim)) label->SetFontStyle(FontStyle::Bold);
}

}  // namespace engine
