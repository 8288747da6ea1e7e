#include "src/scenes/TutorialScreens.h"

#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "src/scenes/uikit/UiKit.h"
#include "src/tutorials/BoosterTutorials.h"
#include "src/tutorials/ChallengeIntroPopup.h"
#include "src/tutorials/LevelTutorials.h"
#include "src/tutorials/TutorialController.h"
#include "src/tutorials/TutorialOverlayPopup.h"

namespace KelvadoPuzzle {
namespace {

namespace ui = engine::ui;
using UiKit::Hex;

constexpr engine::Vec2 kArrowSize{120, 140};
// Above the booster bar's resting buttons and the level settings, below the dialogs and the
// booster button a tutorial raises.
constexpr int kTapBlockerOrder = 5;
// The arrows and messages: above the board, which a tutorial may raise over the main canvas to
// show boxes through the backdrop, so no box ever covers what the player is told; below dialogs.
constexpr int kPointerOrder = kTapBlockerOrder + 1;

engine::RectTransform& Arrow(const char* name, engine::Transform& parent, engine::IconShape shape) {
    engine::ShapeStyle style{Hex("#FDE047"), Hex("#F59E0B"), true, 6, Hex("#92400E")};
    engine::UIImage& image = ui::CreateImage(name, parent, engine::Color{1, 1, 1, 1}, engine::ProceduralSprites::Icon(shape, 128, style));
    image.SetRaycastTarget(false);
    engine::RectTransform& rect = ui::Rect(image);
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kArrowSize);
    ui::AddSortingCanvas(image.gameObject(), kPointerOrder);
    image.gameObject().SetActive(false);
    return rect;
}

TutorialOverlayPopup& BuildOverlay(engine::Transform& canvas) {
    engine::RectTransform& root = ui::CreateStretched("TutorialOverlayPopup", canvas);
    auto& overlay = root.gameObject().AddComponent<TutorialOverlayPopup>();
    // The backdrop dims what sorts with the main canvas; the blocker, above the interface's
    // own canvases and below the raised booster button, takes the taps. The board takes its
    // taps itself, through the box colliders.
    engine::UIImage& back = ui::CreateImage("Background", root, Hex("#0B1220").WithAlpha(0.7f));
    ui::Rect(back).Stretch();
    back.SetRaycastTarget(false);
    overlay.backImage = &back.gameObject();
    engine::RectTransform& blocker = ui::CreateStretched("TapBlocker", root);
    ui::AddSortingCanvas(blocker.gameObject(), kTapBlockerOrder);
    ui::Rect(ui::CreateImage("Catcher", blocker, engine::Color{0, 0, 0, 0})).Stretch();
    overlay.tapBlocker = &blocker.gameObject();
    overlay.arrowUp = &Arrow("ArrowUp", root, engine::IconShape::ArrowUp);
    overlay.arrowDown = &Arrow("ArrowDown", root, engine::IconShape::ArrowDown);

    // Placed by its centre (as every label is): the arrow's reach plus a small gap keeps it
    // clear of the arrow.
    engine::Text& text = UiKit::Label("TextMessage", root, "", 60, {0, 0}, {900, 90}, "#FFFFFF", true);
    ui::AddSortingCanvas(text.gameObject(), kPointerOrder);
    overlay.textMessage = &text;

    engine::UIImage& box = UiKit::Card(root, {860, 170}, {0, -380});
    ui::AddSortingCanvas(box.gameObject(), kPointerOrder);
    overlay.messageBox = &box.gameObject();
    engine::Text& boxText = UiKit::Label("Text", box.transform(), "", 48, {0, 0}, {800, 140}, "#1E293B", true);
    boxText.SetSupportRichText(true);
    overlay.messageBoxText = &boxText;
    overlay.ResetAllObjects();
    return overlay;
}

// A hidden block: a dark rounded tile with a "?".
engine::GameObject& HiddenBlockIllustration(engine::Transform& card, engine::Vec2 position) {
    engine::UIImage& tile = ui::CreateImage("InvisibleObject", card, Hex("#334155"),
                                            engine::ProceduralSprites::RoundedRect(96, 96, 20));
    tile.SetType(engine::ImageType::Sliced);
    ui::Rect(tile).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {190, 170});
    UiKit::Label("Mark", tile.transform(), "?", 120, {0, 0}, {190, 170}, "#E2E8F0", true);
    return tile.gameObject();
}

// A locked box: a metal plate with a padlock.
engine::GameObject& LockIllustration(engine::Transform& card, engine::Vec2 position) {
    engine::UIImage& plate = ui::CreateImage("LockObject", card, Hex("#94A3B8"),
                                             engine::ProceduralSprites::RoundedRect(96, 96, 20));
    plate.SetType(engine::ImageType::Sliced);
    ui::Rect(plate).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {190, 190});
    engine::UIImage& lock = ui::CreateImage(
        "Padlock", plate.transform(), engine::Color{1, 1, 1, 1},
        engine::ProceduralSprites::Icon(engine::IconShape::Padlock, 128, engine::ShapeStyle{Hex("#FBBF24")}));
    ui::Rect(lock).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
    return plate.gameObject();
}

void BuildChallengeIntroPopup(engine::Transform& controller) {
    engine::RectTransform& root = UiKit::PageRoot("ChallengeIntroPopup", controller, true);
    engine::Button& backdrop = UiKit::Backdrop(root, 0.7f);
    constexpr engine::Vec2 size{900, 900};
    engine::UIImage& card = UiKit::Card(root, size, {0, 0});
    card.SetRaycastTarget(false);  // a tap anywhere, the card too, reaches the background
    auto& page = root.gameObject().AddComponent<ChallengeIntroPopup>();
    page.title = &UiKit::Label("Title", card.transform(), "", 64, {0, 340}, {820, 90}, "#1E293B", true);
    page.invisibleObject = &HiddenBlockIllustration(card.transform(), {0, 140});
    page.lockObject = &LockIllustration(card.transform(), {0, 140});
    page.description = &UiKit::Label("Description", card.transform(), "", 44, {0, -120}, {800, 260}, "#1E293B");
    UiKit::Label("TapHint", card.transform(), "Tap anywhere to continue", 40, {0, -350}, {800, 70}, "#64748B");
    page.onBackButton = &backdrop;
    page.animPopup = ScaleAnimation(&card.transform());
}

void AddTutorials(engine::GameObject& object) {
    object.AddComponent<FirstLevelTutorial>();
    object.AddComponent<SecondLevelTutorial>();
    object.AddComponent<InvisibleBlockTutorial>();
    object.AddComponent<LockedBlockTutorial>();
    object.AddComponent<UndoTutorial>();
    object.AddComponent<ShuffleTutorial>();
    object.AddComponent<RecolorTutorial>();
    object.AddComponent<AddBoxTutorial>();
}

}  // namespace

void BuildTutorialScreens(engine::Canvas& mainCanvas, engine::Transform& controller, engine::GameObject& gameManagerObject) {
    BuildChallengeIntroPopup(controller);
    auto& tutorials = gameManagerObject.AddComponent<TutorialController>();
    tutorials.TutorialOverlay = &BuildOverlay(mainCanvas.transform());
    AddTutorials(engine::GameObject::Create("Tutorials"));
}

}  // namespace KelvadoPuzzle
