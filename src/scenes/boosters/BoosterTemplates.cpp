/*
 * Builds the bar, its buttons and the three popups out of code-made sprites and hands the parts to
 * the components that run them. BuildBoosterBar creates the row and gives its controller a
 * template function, through which BuildBoosterButton makes one button per call. BuildBoosterPages
 * makes the popup objects, two of them with the same card helper. Several parts start hidden or
 * with placeholder text, for the owning component to show or replace.
 */
#include "src/scenes/boosters/BoosterTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "src/boosters/ui/BoosterPopups.h"
#include "src/scenes/uikit/GameIcons.h"
#include "src/scenes/uikit/UiKit.h"

namespace KelvadoPuzzle {
namespace ui = engine::ui;
using UiKit::Hex;

namespace {

constexpr float kButtonSize = 180;
// Centre-to-centre distance; with 180-wide buttons it leaves a 30-unit gap.
constexpr float kButtonPitch = 210;

// A circle anchored and pivoted at its parent's centre, so position is an offset from that centre.
// It ignores taps, so it never blocks the button it decorates.
engine::UIImage& Disc(const char* name, engine::Transform& parent, const char* hex, engine::Vec2 position, float size) {
    engine::UIImage& image = ui::CreateImage(name, parent, Hex(hex), engine::ProceduralSprites::Circle(96));
    ui::Rect(image).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
    image.SetRaycastTarget(false);
    return image;
}

// Same centred placement as Disc, tinted white so that a sprite shows its own colours. No sprite
// is given here; the caller or the owning component sets one.
engine::UIImage& IconImage(const char* name, engine::Transform& parent, engine::Vec2 position, float size) {
    engine::UIImage& image = ui::CreateImage(name, parent, engine::Color(1, 1, 1, 1));
    ui::Rect(image).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

// Prepares both looks of a button: a default group (icon, count, plus, free tag) and a lock group,
// each under one parent so that a whole state can be switched with one SetActive.
BoosterUIBehavior& BuildBoosterButton(engine::Transform& container, const BoosterSettings& settings) {
    engine::RectTransform& root = ui::CreateRect(std::string(ToString(settings.type)) + "Booster", &container);
    // Placed in the row by the bar at level start.
    root.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kButtonSize, kButtonSize});
    engine::GameObject& go = root.gameObject();
    BoosterUIBehavior& item = go.AddComponent<BoosterUIBehavior>();
    // With a canvas per button, its sorting order can change without moving the rest of the bar.
    item.behaviorCanvas = &ui::AddSortingCanvas(go, BoosterUIBehavior::RestingOrder);
    item.activeBgSprite = engine::ProceduralSprites::RoundedRect(96, 96, 28, {Hex("#FFFFFF"), Hex("#DBEAFE"), true, 4, Hex("#1E3A8A")});
    item.inActiveBgSprite = engine::ProceduralSprites::RoundedRect(96, 96, 28, {Hex("#E5E7EB"), Hex("#9CA3AF"), true, 4, Hex("#4B5563")});
    engine::UIImage& background = ui::CreateImage("Background", root, engine::Color(1, 1, 1, 1), item.activeBgSprite);
    // Sliced, so the corners keep their size when the 96-unit sprite is stretched over the
    // 180-unit button.
    background.SetType(engine::ImageType::Sliced);
    ui::Rect(background).Stretch();
    item.spriteBgObject = &background;
    // The background is the tap target and carries the tag, since the button component sits on it
    // and not on the root.
    item.button = &background.gameObject().AddComponent<engine::Button>();
    background.gameObject().SetTag("IgnoreBlockCancel");

    // 180 x 1.35 = 243, so the disc reaches 31.5 units beyond each edge. It is moved to the front
    // of the sibling list to be drawn behind the background.
    engine::UIImage& particle = Disc("Particle", root, "#FDE68A", {0, 0}, kButtonSize * 1.35f);
    particle.transform().SetAsFirstSibling();
    item.particle = &particle.gameObject();
    // 216 wide; created after the background and before the icon group, so it is drawn between
    // them.
    engine::UIImage& spark = Disc("ClaimSpark", root, "#FEF9C3", {0, 0}, kButtonSize * 1.2f);
    spark.gameObject().SetActive(false);
    item.claimSpark = &spark.gameObject();

    engine::RectTransform& defaults = ui::CreateStretched("Default", root);
    item.defaultElementsObjects = &defaults.gameObject();
    item.boosterIcon = &IconImage("Icon", defaults, {0, 0}, 120);
    // Count badge and plus icon occupy the same 72-unit spot at the upper right, so with both
    // shown the plus covers the badge.
    engine::UIImage& badge = Disc("Count", defaults, "#EF4444", {64, 64}, 72);
    item.totalCount = &badge.gameObject();
    item.totalCountText = &UiKit::Label("Text", badge.transform(), "0", 40, {0, 0}, {72, 72}, "#FFFFFF", true);
    engine::UIImage& plus = Disc("Plus", defaults, "#22C55E", {64, 64}, 72);
    engine::UIImage& plusMark = IconImage("Mark", plus.transform(), {0, 0}, 44);
    plusMark.SetSprite(engine::ProceduralSprites::Icon(engine::IconShape::Plus, 64));
    item.plusIcon = &plus.gameObject();
    engine::UIImage& free = ui::CreateImage("FreeTag", defaults, Hex("#22C55E"),
                                            engine::ProceduralSprites::RoundedRect(64, 32, 14));
    free.SetType(engine::ImageType::Sliced);
    // Centred at -80 with a height of 50, the tag spans -105 to -55 and hangs 15 units below the
    // button's edge at -90.
    ui::Rect(free).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {130, 50});
    UiKit::Label("Text", free.transform(), "FREE", 30, {0, 0}, {130, 50}, "#FFFFFF", true);
    item.freeTag = &free.gameObject();

    engine::RectTransform& locked = ui::CreateStretched("Lock", root);
    engine::UIImage& padlock = IconImage("Padlock", locked, {0, 14}, 96);
    padlock.SetSprite(engine::ProceduralSprites::Icon(engine::IconShape::Padlock, 128, {Hex("#6B7280"), Hex("#374151"), true}));
    item.lockText = &UiKit::Label("Level", locked, "Lv 0", 34, {0, -60}, {170, 44}, "#374151", true);
    item.lockStateObject = &locked.gameObject();
    locked.gameObject().SetActive(false);
    go.SetActive(false);  // shown at level start
    return item;
}

BoosterUIController& BuildBoosterBar(engine::Transform& levelPanel) {
    engine::RectTransform& bar = ui::CreateRect("BoosterBar", &levelPanel);
    // Anchored along the parent's bottom edge with the pivot there too: a width delta of 0 follows
    // the parent's width, and the height is fixed at 240.
    bar.Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 240});
    BoosterUIController& controller = bar.gameObject().AddComponent<BoosterUIController>();
    controller.buttonPitch = kButtonPitch;
    controller.anim = &bar;
    engine::RectTransform& container = ui::CreateStretched("Container", bar);
    controller.containerTransform = &container;
    controller.itemTemplate = [](engine::Transform& parent, const BoosterSettings& settings) -> BoosterUIBehavior& {
        return BuildBoosterButton(parent, settings);
    };
    // The level screen brings its own level-settings button (already wired); the bar adopts it
    // and builds one only when there is none.
    if (engine::Transform* existing = levelPanel.Find("SettingButton")) {
        // Only the object is taken over; settingsButton is left unset on this path.
        controller.settingsObject = &existing->gameObject();
    } else {
        engine::Button& settings = UiKit::RoundedButton("SettingsButton", container, "", {420, 0}, {150, 150}, "#64748B");
        engine::UIImage& gear = IconImage("Gear", settings.transform(), {0, 0}, 96);
        gear.SetSprite(engine::ProceduralSprites::Icon(engine::IconShape::Gear, 128));
        settings.gameObject().SetTag("IgnoreBlockCancel");
        controller.settingsObject = &settings.gameObject();
        controller.settingsButton = &settings;
    }
    // Init runs after the container, template and settings object are assigned, so that it finds
    // them in place.
    controller.Init();
    return controller;
}

namespace {

// Pointers into a freshly built popup, passed from the shared builder to the page that adopts
// them; the struct owns nothing.
struct PopupCard {
    engine::RectTransform* root = nullptr;
    engine::Button* backdrop = nullptr;
    engine::UIImage* card = nullptr;
    engine::UIImage* icon = nullptr;
    engine::Text* title = nullptr;
    engine::Text* description = nullptr;
};

PopupCard BuildPopupCard(engine::Transform& controller, const char* name, engine::Vec2 size, engine::Vec2 position,
                         float backdropAlpha) {
    PopupCard popup;
    popup.root = &UiKit::PageRoot(name, controller, true);
    popup.backdrop = &UiKit::Backdrop(*popup.root, backdropAlpha);
    popup.card = &UiKit::Card(*popup.root, size, position);
    // Offsets run down from the card's top edge: for a height of 900, top is 450, which puts the
    // icon at y = 320, the title at 190 and the description at 90.
    float top = size.y * 0.5f;
    popup.icon = &IconImage("Icon", popup.card->transform(), {0, top - 130}, 150);
    popup.title = &UiKit::Label("Title", popup.card->transform(), "", 64, {0, top - 260}, {size.x - 80, 80}, "#1F2937", true);
    popup.description = &UiKit::Label("Description", popup.card->transform(), "", 40, {0, top - 360},
                                      {size.x - 100, 140});
    return popup;
}

}  // namespace

void BuildBoosterPages(engine::Transform& controller) {
    {
        // A banner between the board and the bar (clear of the level settings button), so the board stays visible and tappable for the shuffle.
        // It sorts with the main canvas (no canvas of its own): while a booster lowers that
        // canvas behind the board, the boxes stay in front of the backdrop and the dimmed ones
        // fall behind it.
        engine::RectTransform& root = UiKit::PageRoot("BoosterGuidePopUp", controller, false);
        engine::Button& backdrop = UiKit::Backdrop(root, 0.45f);
        // Low and compact, so it stays below the lowest row of boxes of a two-row board, and
        // left of the level settings button.
        engine::UIImage& card = UiKit::Card(root, {780, 250}, {-60, -575});
        auto& page = root.gameObject().AddComponent<BoosterGuidePopUp>();
        page.icon = &IconImage("Icon", card.transform(), {-300, 0}, 130);
        page.title = &UiKit::Label("Title", card.transform(), "", 50, {70, 80}, {600, 62}, "#1F2937", true);
        page.description = &UiKit::Label("Description", card.transform(), "", 30, {70, 14}, {600, 76});
        page.onBackButton = &backdrop;
        page.animPopup = ScaleAnimation(&card.transform());
        // The three action buttons share one place and start hidden, so no more than one should be
        // shown at a time. The lambda captures card by reference and is used only inside this
        // block.
        auto action = [&](const char* name, const char* label, const char* hex) {
            engine::Button& b = UiKit::RoundedButton(name, card.transform(), label, {70, -72}, {360, 84}, hex);
            b.gameObject().SetActive(false);
            return &b;
        };
        page.onUndoButton = action("UndoButton", "Undo", "#F59E0B");
        page.onRecolorButton = action("RecolorButton", "Recolor", "#DB2777");
        page.onAddBoxButton = action("AddBoxButton", "Add Box", "#16A34A");
        // Each button is stored twice, as the Button itself and as the object that is shown or
        // hidden.
        page.undoButton = &page.onUndoButton->gameObject();
        page.recolorButton = &page.onRecolorButton->gameObject();
        page.addBoxButton = &page.onAddBoxButton->gameObject();
    }
    {
        PopupCard popup = BuildPopupCard(controller, "BoosterPurchasePopup", {900, 900}, {0, 0}, 0.6f);
        auto& page = popup.root->gameObject().AddComponent<BoosterPurchasePopup>();
        page.icon = popup.icon;
        page.title = popup.title;
        page.description = popup.description;
        page.onBackButton = popup.backdrop;
        page.animPopup = ScaleAnimation(&popup.card->transform());
        page.noOfBuy = &UiKit::Label("NoOfBuy", popup.card->transform(), "x3", 56, {0, -120}, {400, 80}, "#1F2937", true);
        // The button's own label is empty; the price is a separate text inside it, so that the
        // coin icon can be placed before that text.
        engine::Button& buy = UiKit::RoundedButton("PurchaseButton", popup.card->transform(), "", {0, -300}, {460, 140});
        page.coins = &UiKit::Label("Coins", buy.transform(), "0", 52, {0, 0}, {420, 120}, "#FFFFFF", true);
        GameIcons::BeforeLabel(buy.transform(), page.coins.Get(), GameIcons::Meaning::Coin, 90, 40);
        page.onPurchaseButton = &buy;
        page.onCloseButton = &UiKit::RoundedButton("CloseButton", popup.card->transform(), "X", {390, 390}, {100, 100},
                                                   "#EF4444");
    }
    {
        PopupCard popup = BuildPopupCard(controller, "UnlockBoosterPopup", {900, 900}, {0, 0}, 0.7f);
        // The backdrop is not handed to this page, so the claim button is the one control it
        // receives.
        auto& page = popup.root->gameObject().AddComponent<UnlockBoosterPopup>();
        page.unlockedIcon = popup.icon;
        page.unlockedTitle = popup.title;
        page.unlockedDescription = popup.description;
        page.animPopup = ScaleAnimation(&popup.card->transform());
        page.noOfClaim = &UiKit::Label("NoOfClaim", popup.card->transform(), "x3", 56, {0, -120}, {400, 80}, "#1F2937", true);
        page.onClaim = &UiKit::RoundedButton("ClaimButton", popup.card->transform(), "Claim", {0, -300}, {460, 140});
    }
}

}  // namespace KelvadoPuzzle
