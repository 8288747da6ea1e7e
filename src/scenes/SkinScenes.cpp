/*
 * Builds the parts of the game that deal with background skins: the picture behind the board, the
 * collection page with its grid of items, and the pop-up for a newly reached background. Each
 * builder creates the visual tree and stores pointers to the pieces in the public fields of the
 * matching component, which is how that component reaches them. The collection page gives its grid
 * a template for an item, not finished items, so items are built when the template is used.
 */
#include "src/scenes/SkinScenes.h"

#include "engine/core/GameObject.h"
#include "engine/world/SpriteRenderer.h"
#include "src/progression/skins/CollectionPanel.h"
#include "src/progression/skins/SkinController.h"
#include "src/progression/skins/SkinItem.h"
#include "src/progression/skins/SkinItemsGrid.h"
#include "src/progression/skins/SkinUnlockedPopup.h"
#include "src/scenes/uikit/GameIcons.h"
#include "src/scenes/uikit/UiKit.h"

namespace KelvadoPuzzle {
namespace {

namespace ui = engine::ui;
using UiKit::Hex;

// Far behind the board (the camera stands at z = -10 looking towards +z).
constexpr float kBackgroundDepth = 40;

constexpr engine::Vec2 kItemSize{240, 560};
constexpr engine::Vec2 kThumbSize{216, 384};  // the pictures' 9:16

// Makes a sliced, tinted panel placed from its parent's centre. It ignores taps, so it can lie
// over a button without blocking it.
engine::UIImage& Plate(const char* name, engine::Transform& parent, const char* hex, float alpha, engine::Vec2 position,
                       engine::Vec2 size, float radius = 32) {
    engine::UIImage& plate = ui::CreateImage(name, parent, Hex(hex).WithAlpha(alpha),
                                             engine::ProceduralSprites::RoundedRect(128, 128, radius));
    plate.SetType(engine::ImageType::Sliced);
    plate.SetRaycastTarget(false);
    ui::Rect(plate).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return plate;
}

// A coin pill: the coin (as on the wallet and every price) and a bold number; returns the
// number's text.
engine::Text& CoinPill(const char* name, engine::Transform& parent, engine::Vec2 position, engine::Vec2 size, int fontSize) {
    // A radius one short of half the height gives nearly round ends: 35 for a pill 72 high, 49 for
    // one 100 high. It must stay under 64, half of the plate's 128 pixel shape.
    engine::UIImage& pill = Plate(name, parent, "#F59E0B", 1, position, size, size.y / 2 - 1);
    // The coin is centred in the square at the left end. In a 200 x 72 pill it sits at -100 + 36 =
    // -64 and is 56 wide, ending at -36; the number's area begins at 32 - 64 = -32.
    GameIcons::Image("CoinIcon", pill.transform(), GameIcons::Meaning::Coin, {-size.x / 2 + size.y / 2, 0}, size.y - 16);
    return UiKit::Label("CoinText", pill.transform(), "0", fontSize, {size.y / 2 - 4, 0}, {size.x - size.y, size.y},
                        "#FFFFFF", true);
}

engine::GameObject& BuildSkinItem(engine::Transform* parent) {
    engine::RectTransform& root = ui::CreateRect("SkinItem", parent);
    root.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, kItemSize);
    SkinItem& item = root.gameObject().AddComponent<SkinItem>();

    engine::UIImage& card = ui::CreateImage("Card", root, Hex("#F8FAFC"), engine::ProceduralSprites::RoundedRect(128, 128, 36));
    card.SetType(engine::ImageType::Sliced);
    ui::Rect(card).Stretch();
    // The whole card is the click target, so the picture, overlay and lock laid over it must let
    // taps through.
    engine::Button& click = card.gameObject().AddComponent<engine::Button>();
    click.SetTransition(engine::Transition::None);
    item.itemClick = &click;

    // Leaves 12 above the picture, the same as at its sides: 280 - 12 - 192 = 76, and the
    // picture's top edge is then at 268 of 280.
    const float thumbY = kItemSize.y / 2 - 12 - kThumbSize.y / 2;
    engine::UIImage& picture = ui::CreateImage("BackgroundImage", card.transform(), Hex("#FFFFFF"));
    picture.SetRaycastTarget(false);
    ui::Rect(picture).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, thumbY}, kThumbSize);
    item.backgroundImage = &picture;

    // Overlay and lock come after the picture so that they are drawn on top of it, and each is
    // stored as an object of its own so it can be switched separately.
    engine::UIImage& overlay = Plate("Overlay", card.transform(), "#0B1220", 0.55f, {0, thumbY}, kThumbSize, 8);
    item.overlay = &overlay.gameObject();
    engine::UIImage& lock = ui::CreateImage("LockIcon", card.transform(), Hex("#F8FAFC"),
                                            engine::ProceduralSprites::Icon(engine::IconShape::Padlock, 96));
    lock.SetRaycastTarget(false);
    ui::Rect(lock).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, thumbY}, {104, 104});
    item.lockIcon = &lock.gameObject();

    // Here -280 + 76 = -204. The level text and the coin box both use this spot and would overlap
    // if shown together.
    const float captionY = -kItemSize.y / 2 + 76;
    engine::Text& level = UiKit::Label("LevelText", card.transform(), "Level 1", 38, {0, captionY}, {228, 70}, "#1E293B", true);
    item.levelText = &level;
    engine::Text& price = CoinPill("CoinBox", card.transform(), {0, captionY}, {200, 72}, 36);
    item.coinText = &price;
    // CoinPill returns the number's text, whose parent is the pill; hiding that parent hides coin
    // and number together.
    item.coinBox = &price.transform().parent()->gameObject();

    // The selection mark: a green frame round the card and a check badge on the picture.
    engine::RectTransform& selection = ui::CreateRect("SelectionIcon", &card.transform());
    selection.Stretch();
    // The fill is fully transparent, so only the outline is drawn and the card stays visible
    // inside it.
    engine::UIImage& frame = ui::CreateImage(
        "Frame", selection, Hex("#22C55E"),
        engine::ProceduralSprites::RoundedRect(128, 128, 36, engine::ShapeStyle{.fill = Hex("#22C55E").WithAlpha(0), .outlineWidth = 9,
                                                                                 .outline = Hex("#22C55E")}));
    frame.SetType(engine::ImageType::Sliced);
    frame.SetRaycastTarget(false);
    // Being 12 larger than the card in both directions, the frame stands out by 6 on each side.
    ui::Rect(frame).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {12, 12});
    engine::UIImage& badge = ui::CreateImage("Badge", selection, Hex("#22C55E"), engine::ProceduralSprites::Circle(64));
    badge.SetRaycastTarget(false);
    // The badge's centre is at (78, 238), so with a half size of 36 it reaches 114 and 274, just
    // inside the card's corner at 120 and 280.
    ui::Rect(badge).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kThumbSize.x / 2 - 30, kItemSize.y / 2 - 42}, {72, 72});
    engine::UIImage& check = ui::CreateImage("Check", badge.transform(), Hex("#FFFFFF"),
                                             engine::ProceduralSprites::Icon(engine::IconShape::Check, 64));
    check.SetRaycastTarget(false);
    ui::Rect(check).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {46, 46});
    item.selectionIcon = &selection.gameObject();

    // The root's pivot is its centre, so the item scales about its middle.
    item.anim = ScaleAnimation(&root);
    return root.gameObject();
}

}  // namespace

// Creates the background object first, because the controller added to the game manager's object
// needs a pointer to its renderer.
void InstallSkins(engine::GameObject& gameManagerObject) {
    engine::GameObject& background = engine::GameObject::Create("Background");
    background.transform().SetPosition({0, 0, kBackgroundDepth});
    auto& renderer = background.AddComponent<engine::SpriteRenderer>();
    renderer.SetSortingLayer(kBackgroundSortingLayer);

    SkinController& skins = gameManagerObject.AddComponent<SkinController>();
    // The database has to be set before the default skin is asked for below.
    skins.backgroundSkinDatabase = BackgroundSkinDatabase::Load();
    skins.backgroundRenderer = &renderer;
    // Shown until a selection applies (and kept when the stored one is unknown).
    if (const BackgroundSkinData* fallback = skins.GetDefaultBackgroundSkin()) renderer.SetSprite(fallback->image);
}

void BuildCollectionPanel(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("CollectionPanel", controller);
    CollectionPanel& page = root.gameObject().AddComponent<CollectionPanel>();

    engine::UIImage& header = Plate("TopBar", root, "#0F172A", 0.6f, {0, 0}, {1000, 140});
    // Replaces the centre placement made by Plate with one tied to the top of the page. The bar
    // then covers 89 to 229 below the top edge, and the grid's area starts at 280.
    ui::Rect(header).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -159}, {1000, 140});
    engine::Text& title = UiKit::Label("Title", header.transform(), "Backgrounds", 60, {-200, 0}, {560, 120}, "#F8FAFC", true);
    title.SetAlignment(engine::TextAnchor::MiddleLeft);
    page.coinText = &CoinPill("CoinBox", header.transform(), {300, 0}, {340, 100}, 48);

    engine::RectTransform& content = ui::CreateRect("Content", &root);
    // The area has room for four items across (4 x 240 = 960 of 1016) and two down (2 x 560 = 1120
    // of 1160).
    content.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -280}, {1016, 1160});
    SkinItemsGrid& grid = root.gameObject().AddComponent<SkinItemsGrid>();
    grid.contentParent = &content;
    // The grid's cells take the item's own size, so changing kItemSize changes both together.
    grid.cellSize = kItemSize;
    grid.backgroundItemTemplate = engine::Template{"SkinItem", [](engine::Transform* parent) -> engine::GameObject& {
                                                       return BuildSkinItem(parent);
                                                   }};
    page.skinItemsGrid = &grid;
}

void BuildSkinUnlockedPopup(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("SkinUnlockedPopup", controller, true);
    SkinUnlockedPopup& page = root.gameObject().AddComponent<SkinUnlockedPopup>();
    // Built before the card so that it lies behind it; its button serves as the page's back
    // action.
    page.onBack = &UiKit::Backdrop(root);
    engine::UIImage& card = UiKit::Card(root, {880, 1240});
    // Only the card is scaled, so the backdrop keeps covering the screen during the animation.
    page.animPopup = ScaleAnimation(&card.transform());
    UiKit::Label("Header", card.transform(), "New Background!", 68, {0, 520}, {760, 110}, "#1E293B", true);
    UiKit::Label("Message", card.transform(), "You reached a new background.", 40, {0, 430}, {760, 70}, "#64748B");
    Plate("Frame", card.transform(), "#1E293B", 1, {0, -10}, {440, 760}, 24);
    engine::UIImage& picture = ui::CreateImage("UnlockedImage", card.transform(), Hex("#FFFFFF"));
    picture.SetRaycastTarget(false);
    // Shares the frame's centre and is smaller, which leaves a border of 17.5 at the sides and 20
    // above and below. 405 x 720 keeps the 9:16 shape, so a new size should keep that ratio.
    ui::Rect(picture).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {405, 720});
    page.unlockedImage = &picture;
    page.onApply = &UiKit::RoundedButton("ApplyButton", card.transform(), "Apply", {0, -500}, {620, 150});
    // The button reaches 430 across and 610 up, 10 inside the card's corner at 440 and 620.
    page.onClose = &UiKit::RoundedButton("CloseButton", card.transform(), "X", {380, 560}, {100, 100}, "#EF4444");
}

}  // namespace KelvadoPuzzle
