/*
 * Assembles the board's share of the game scene in code. BuildBoardObjects loads the board
 * settings, registers the board templates on the App, then creates separate root objects for the
 * game manager, the camera and the input, and returns pointers to them. BuildLevelTopBar creates
 * the bar's chips, counter and character slot, then hands their pointers to a LevelTopBar
 * component on the bar's root. The two meet in the App's template registry: the top bar looks up
 * the character template there, so the board objects have to be built first.
 */
#include "src/scenes/board/BoardScene.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBuild.h"
#include "engine/world/Camera.h"
#include "src/puzzle/board/ActionController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMaker.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/board/LevelTopBar.h"
#include "src/scenes/board/BoardTemplates.h"

namespace KelvadoPuzzle {
namespace {

// Copies the template registered at a path, so the game manager's fields hold their own values and
// no pointer into the registry. An unknown path gives a default-made Template and no error at this
// point.
engine::Template TemplateAt(engine::App& app, std::string_view path) {
    const engine::Template* t = app.templates().Find(path);
    return t ? *t : engine::Template{};
}

}  // namespace

BoardObjects BuildBoardObjects(engine::Scene& scene, const BoardSceneOptions& options) {
    engine::App& app = scene.app();
    BoardSettings settings = BoardSettings::LoadDefault();
    // Registration has to come before the TemplateAt calls below, which would otherwise find
    // nothing and fill the game manager with empty templates.
    RegisterBoardTemplates(app.templates(), settings);
    BoardObjects out;

    engine::GameObject& managerObject = engine::GameObject::Create("GameManager");
    auto& gm = managerObject.AddComponent<GameManager>();
    gm.gameSettings = GameSettings::LoadDefault();
    gm.challengeTutorialDatabase = ChallengeTutorialDatabase::LoadDefault();
    gm.paletteManager = PaletteManager::LoadDefault();
    gm.mainCanvas = options.mainCanvas;
    gm.blockBoxTemplate = TemplateAt(app, BoardTemplatePaths::BlockBox);
    gm.blockTemplate = TemplateAt(app, BoardTemplatePaths::Block);
    gm.checkAnimationTemplate = TemplateAt(app, BoardTemplatePaths::CheckAnimation);
    gm.blockYoffset = settings.blockYoffset;
    gm.blockZoffset = settings.blockZoffset;
    out.levelManager = &managerObject.AddComponent<LevelManager>();
    managerObject.AddComponent<LevelMakerGoal>();
    // The same setting gives BuildBox the starting height of the box sprite and its collider, so
    // the level builder and the box template work from one number.
    managerObject.AddComponent<LevelMakerCreateBlock>().defaultOneBlockBoxSize = settings.defaultOneBlockBoxSize;
    managerObject.AddComponent<LevelMakerMainThreadActions>();
    managerObject.AddComponent<LevelMaker>();
    out.gameManagerObject = &managerObject;
    out.gameManager = &gm;

    engine::GameObject& cameraObject = engine::GameObject::Create("BoardCamera");
    cameraObject.SetTag("MainCamera");
    // The camera sits at negative z, so a smaller z is nearer to it. The board templates rely on
    // this when they use negative local z to bring a part to the front; the nearest they go is -4,
    // for the guide image of a box.
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(settings.cameraOrthographicSize);
    camera.SetBackgroundColor(engine::Color::FromHex("#1E3A5F"));
    out.camera = &camera;

    engine::GameObject& inputObject = engine::GameObject::Create("BoardInput");
    auto& input = inputObject.AddComponent<ActionController>();
    input._camera = &camera;
    out.input = &input;
    return out;
}

namespace {

// Canvas units per world unit of the character's sprites (its face is 0.9 units across).
constexpr float kCharacterCanvasScale = 110.0f;

// The parts of one goal chip that the top bar needs later. The pointers don't own anything: the
// objects belong to the scene tree under the goal row.
struct GoalGroup {
    engine::GameObject* object;
    engine::Text* text;
    engine::GameObject* check;
};

// A goal chip: the goal's icon and its count on a pill, sized for a two-digit count.
GoalGroup BuildGoalGroup(const char* name, engine::Transform& row, engine::Sprite icon) {
    // Across the 164 units, the icon covers 14 to 78 and the count covers 84 to 156 (164 - 92 = 72
    // wide), which leaves 8 units free at the right edge. Changing the width changes the room for
    // the count, as its rectangle stretches with the chip.
    constexpr float kWidth = 164, kHeight = 100;
    engine::UIImage& pill = engine::ui::CreateImage(
        name, row, engine::Color{1, 1, 1, 1},
        engine::ProceduralSprites::RoundedRect(96, 96, 32, engine::ShapeStyle{engine::Color::FromHex("#1E3A5F")}));
    // Slicing keeps the rounded corners in shape when the 96 by 96 sprite is drawn at 164 by 100.
    pill.SetType(engine::ImageType::Sliced);
    pill.SetRaycastTarget(false);
    engine::RectTransform& group = engine::ui::Rect(pill);
    group.SetSizeDelta({kWidth, kHeight});
    // The row sizes its groups from their layout sizes: without these it squeezes them to
    // nothing, piling the goals on one another and wrapping their numbers.
    auto& size = group.gameObject().AddComponent<engine::LayoutElement>();
    size.SetPreferredWidth(kWidth);
    size.SetPreferredHeight(kHeight);
    engine::UIImage& image = engine::ui::CreateImage("Icon", group, engine::Color{1, 1, 1, 1}, std::move(icon));
    engine::ui::Rect(image).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {64, 64});
    engine::Text& text = engine::ui::CreateText("Score", group, "", 48, engine::Color{1, 1, 1, 1}, engine::TextAnchor::MiddleCenter);
    text.SetFontStyle(engine::FontStyle::Bold);
    engine::ui::Rect(text).Set({0, 0}, {1, 1}, {0, 0.5f}, {84, 0}, {-92, 0});
    engine::UIImage& check = engine::ui::CreateImage(
        "Check", group, engine::Color{1, 1, 1, 1},
        engine::ProceduralSprites::Icon(engine::IconShape::Check, 64, engine::ShapeStyle{engine::Color::FromHex("#22C55E")}));
    engine::ui::Rect(check).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {92, 0}, {60, 60});
    // The check mark covers 92 to 152, on top of the count's 84 to 156, so it starts hidden and
    // the two are not meant to show together.
    check.gameObject().SetActive(false);
    return {&group.gameObject(), &text, &check.gameObject()};
}

}  // namespace

LevelTopBar& BuildLevelTopBar(engine::Transform& parent) {
    engine::App& app = parent.app();
    engine::RectTransform& root = engine::ui::CreateRect("LevelTopBar", &parent);
    // Anchored to the middle of the parent's top edge but placed by its own centre: with a height
    // of 220 and an offset of -210, the bar spans 100 to 320 units below that edge.
    root.Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -210}, {1000, 220});
    // The bar sorts at -2 and the character template's sorting group at -1, so the character is
    // drawn over the bar's background. Change the two together.
    engine::Canvas& canvas = engine::ui::AddSortingCanvas(root.gameObject(), -2);

    engine::UIImage& background = engine::ui::CreateImage(
        "Background", root, engine::Color{1, 1, 1, 1},
        engine::ProceduralSprites::RoundedRect(200, 100, 30, engine::ShapeStyle{engine::Color::FromHex("#0F2744")}));
    background.SetType(engine::ImageType::Sliced);
    engine::ui::Rect(background).Stretch();

    // The goal chips centred on the bar, between the moves chip on the left and the character
    // on the right, which take the same width.
    engine::RectTransform& row = engine::ui::CreateRect("Goals", &root);
    // The row is 1000 - 440 = 560 units wide, from 220 to 780 across the bar. Three chips with
    // their gaps need 3 * 164 + 2 * 12 = 516, so they fit, while the moves chip (24 to 204) and
    // the character slot (860 to 980) stay clear at the sides.
    row.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-440, 0});
    auto& layout = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(12);
    layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // Without forced expansion the chips keep their preferred size and stay together in the
    // middle, also when fewer than three are shown.
    layout.SetChildForceExpand(false, false);

    GoalGroup blocks = BuildGoalGroup("BlockGoal", row, BlockSpriteFor(engine::Color::FromHex("#60A5FA")));
    GoalGroup locks = BuildGoalGroup(
        "LockGoal", row,
        engine::ProceduralSprites::Icon(engine::IconShape::Padlock, 64, engine::ShapeStyle{engine::Color::FromHex("#FBBF24")}));
    GoalGroup hidden = BuildGoalGroup(
        "InvisibleGoal", row,
        engine::ProceduralSprites::RoundedRect(80, 64, 12, engine::ShapeStyle{engine::Color::FromHex("#4B5563")}));

    // The moves counter as its own labelled chip.
    engine::UIImage& movesChip = engine::ui::CreateImage(
        "MovesChip", root, engine::Color{1, 1, 1, 1},
        engine::ProceduralSprites::RoundedRect(96, 96, 32, engine::ShapeStyle{engine::Color::FromHex("#1E3A5F")}));
    movesChip.SetType(engine::ImageType::Sliced);
    movesChip.SetRaycastTarget(false);
    engine::ui::Rect(movesChip).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {180, 170});
    engine::Text& caption = engine::ui::CreateText("Caption", movesChip.transform(), "Moves", 30,
                                                   engine::Color::FromHex("#BFDBFE"), engine::TextAnchor::MiddleCenter);
    caption.SetFontStyle(engine::FontStyle::Bold);
    engine::ui::Rect(caption).Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 44});
    // The number is a sibling of the chip and not its child, so moving or hiding the chip does not
    // carry it along. Its x of 114 is the chip's centre, 24 + 180 / 2. Measured from the chip's
    // middle, it spans +23 down to -67, just under the caption, which ends at +31.
    engine::Text& moves = engine::ui::CreateText("Moves", root, "", 64, engine::Color{1, 1, 1, 1}, engine::TextAnchor::MiddleCenter);
    moves.SetFontStyle(engine::FontStyle::Bold);
    engine::ui::Rect(moves).Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {114, -22}, {160, 90});
    engine::RectTransform& characterSlot = engine::ui::CreateRect("CharacterSlot", &root);
    characterSlot.Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {120, 120});
    // The character is drawn in world units; this anchor scales it up to the slot's canvas size.
    engine::GameObject& characterAnchor = engine::GameObject::Create("CharacterAnchor", &characterSlot);
    // The slot's pivot is the middle of its right edge, so half its width of 120 to the left is
    // its centre. At the scale of 110 the 0.9 unit face becomes 99 canvas units and fits the slot.
    characterAnchor.transform().SetLocalPosition({-60, 0, 0});
    characterAnchor.transform().SetLocalScale(kCharacterCanvasScale);

    auto& bar = root.gameObject().AddComponent<LevelTopBar>();
    bar.horizontalGoalParent = &row.gameObject();
    bar.blockObject = blocks.object;
    bar.blockScore_Text = blocks.text;
    bar.blockCheckImage = blocks.check;
    bar.lockObject = locks.object;
    bar.lockScore_Text = locks.text;
    bar.lockCheckImage = locks.check;
    bar.invisibleObject = hidden.object;
    bar.invisibleScore_Text = hidden.text;
    bar.invisibleCheckImage = hidden.check;
    bar.totalMoves = &moves;
    bar.movesChip = &movesChip.gameObject();
    bar.levelTopbarCanvas = &canvas;
    bar.charactorParentTransform = &characterAnchor.transform();
    // If the board templates were not registered on this App, the field keeps its default value
    // and the rest of the bar is still built.
    if (const engine::Template* character = app.templates().Find(BoardTemplatePaths::Character))
        bar.charactorTemplate = *character;
    return bar;
}

}  // namespace KelvadoPuzzle
