/*
 * Builds the board's pieces in code and registers each under its path as a template, whose factory
 * creates a fresh object tree under the parent it is given. The Build functions add the gameplay
 * components to a root, create the visual children and store pointers to them in the components'
 * public fields, so child names matter little except where an animation clip targets one. The goal
 * box template is made first, because the box factory captures it and passes it on to the box's
 * lock. What covers what is decided by sorting order and, within the same order, by local z, where
 * a smaller value is nearer the camera.
 */
#include "src/scenes/board/BoardTemplates.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/world/Animator.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TextMesh.h"
#include "src/presentation/BlockAnimationController.h"
#include "src/presentation/BlockMoveAnimation.h"
#include "src/presentation/BlockScaleAnimation.h"
#include "src/presentation/SelectionAnimation.h"
#include "src/puzzle/board/BlockAnimationSpeedUp.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/BoardText.h"
#include "src/puzzle/board/CharacterAnimDriver.h"
#include "src/puzzle/board/GoalBox.h"
#include "src/scenes/board/SelectionGlow.h"

namespace KelvadoPuzzle {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;

// Turns world sizes into sprite pixels, so a box 1.2 units wide gets a 120 pixel sprite. The pixel
// sizes written out below follow the same scale: the character's 90 pixel circle is 0.9 units
// across.
constexpr float kPixelsPerUnit = 100;

// The gradient is always switched on, so a flat fill is made by passing the same colour for fill
// and bottom. An outline width of 0 is used for shapes without a rim.
engine::ShapeStyle Style(const char* fill, const char* bottom, const char* outline, float outlineWidth) {
    engine::ShapeStyle s;
    s.fill = Color::FromHex(fill);
    s.fillBottom = Color::FromHex(bottom);
    s.gradient = true;
    s.outline = Color::FromHex(outline);
    s.outlineWidth = outlineWidth;
    return s;
}

// An empty sprite is accepted for renderers whose picture is chosen at run time, such as a block's
// colour. The returned reference lets callers tint the renderer or keep a pointer to it.
engine::SpriteRenderer& AddSprite(GameObject& go, engine::Sprite sprite, int order = 0) {
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    renderer.SetSortingOrder(order);
    return renderer;
}

// The position is relative to the parent, so a parent's scale also applies to it and to everything
// below it.
GameObject& Child(const char* name, Transform& parent, Vec3 local = {}) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(local);
    return go;
}

// Sets up a one-shot effect: all particles leave at time 0, and the cap equals the burst count.
// The arguments are upper limits, so a speed of 3 and a lifetime of 0.4 give speeds of 1.5 to 3
// and lifetimes of 0.24 to 0.4. The duration equals the longest lifetime. Callers may still adjust
// the returned system, as the dust effect does with its shape.
engine::ParticleSystem& Burst(GameObject& go, Color color, int count, float speed, float size, float lifetime) {
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.main.duration = lifetime;
    ps.main.loop = false;
    ps.main.startLifetimeMin = lifetime * 0.6f;
    ps.main.startLifetimeMax = lifetime;
    ps.main.startSpeedMin = speed * 0.5f;
    ps.main.startSpeedMax = speed;
    ps.main.startSizeMin = size * 0.6f;
    ps.main.startSizeMax = size;
    ps.main.startColor = color;
    ps.main.gravityModifier = 0.3f;
    ps.main.maxParticles = count;
    ps.emission.bursts = {{0, count}};
    ps.colorOverLifetime.enabled = true;
    ps.sprite = engine::ProceduralSprites::SoftDot();
    return ps;
}

// Colour pieces of the clear effect: a sheet of 8 tiles, one per colour of the palette.
engine::ParticleSystem& SheetBurst(GameObject& go, Color tint) {
    auto& ps = Burst(go, tint, 4, 2.5f, 0.25f, 0.45f);
    ps.textureSheetAnimation.numTilesX = 4;
    ps.textureSheetAnimation.numTilesY = 2;
    return ps;
}

// A box is a rounded frosted-glass tube: a light body, brighter at the top, under a bright rim.
// The body is opaque so what sorts behind a box (a guide's backdrop) never shows through it.
engine::ShapeStyle Glass() { return Style("#5B77A6", "#3B5687", "#E2E8F0", 5); }

// The parts of a block all use sorting order 0, so their z alone layers them: sprite at 0, gloss
// at -0.01, symbol at -0.02, cover at -0.05, its mark at -0.06 and the particles at -0.1. A new
// part needs a z that fits this sequence.
GameObject& BuildBlock(Transform* parent) {
    GameObject& root = GameObject::Create("Block", parent);
    auto& block = root.AddComponent<BlockStackController>();
    root.AddComponent<BlockAnimationSpeedUp>();

    GameObject& sprite = Child("Sprite", root.transform());
    block.blockSprite = &AddSprite(sprite, {}, 0);
    // A glossy highlight over the upper third, which moves, scales and clears with the block.
    GameObject& gloss = Child("Gloss", sprite.transform(), {0, 0.22f, -0.01f});
    AddSprite(gloss, engine::ProceduralSprites::RoundedRect(92, 26, 13, Style("#FFFFFF", "#FFFFFF", "#FFFFFF", 0)))
        .SetColor(Color{1, 1, 1, 0.32f});
    // The symbol hangs on the root and not on the sprite, so scaling or moving only the sprite
    // leaves it alone, unlike the gloss.
    GameObject& symbol = Child("Symbol", root.transform(), {0, -0.02f, -0.02f});
    block.symbolSprite = &AddSprite(symbol, {}, 0);
    symbol.SetActive(false);
    GameObject& cover = Child("Cover", root.transform(), {0, 0, -0.05f});
    engine::SpriteRenderer& coverSprite =
        AddSprite(cover, engine::ProceduralSprites::RoundedRect(120, 95, 18, Style("#475569", "#1E293B", "#0F172A", 5)));
    // The cover stays active and is hidden by zero alpha, so it can be faded. The tint of one
    // renderer does not reach its children, which is why the block also keeps a pointer to the
    // mark.
    coverSprite.SetColor(Color{1, 1, 1, 0});
    block.invisibleImage = &coverSprite;
    // The cover's "?", which fades with it.
    GameObject& mark = Child("Question", cover.transform(), {0, 0, -0.01f});
    auto& question = AddSprite(
        mark, engine::ProceduralSprites::Icon(engine::IconShape::Question, 64, Style("#94A3B8", "#64748B", "#0F172A", 0), 110));
    question.SetColor(Color{1, 1, 1, 0});
    block.invisibleMark = &question;

    GameObject& match = Child("MatchParticle", root.transform(), {0, 0, -0.1f});
    block.matchParticle = &Burst(match, Color{1, 1, 1, 1}, 10, 3.0f, 0.18f, 0.4f);
    // Names and slots are matched by position, so both lists must keep the same order. Odd entries
    // are the shadows: index 1, P1Shadow, gets translucent black, and index 2, P2, gets white.
    const char* names[] = {"P1", "P1Shadow", "P2", "P2Shadow", "P3", "P3Shadow"};
    engine::Ref<engine::ParticleSystem>* slots[] = {&block.p1, &block.p1Shadow, &block.p2,
                                                    &block.p2Shadow, &block.p3, &block.p3Shadow};
    for (int i = 0; i < 6; ++i) {
        GameObject& piece = Child(names[i], match.transform());
        *slots[i] = &SheetBurst(piece, i % 2 ? Color{0, 0, 0, 0.35f} : Color{1, 1, 1, 1});
    }
    GameObject& recolor = Child("RecolorParticle", root.transform(), {0, 0, -0.1f});
    block.recolorParticle = &Burst(recolor, Color{1, 1, 1, 1}, 8, 2.0f, 0.2f, 0.5f);
    block.recolorP1 = &Burst(Child("RecolorP1", recolor.transform()), Color{1, 1, 1, 1}, 6, 1.5f, 0.15f, 0.5f);
    block.recolorP2 = &Burst(Child("RecolorP2", recolor.transform()), Color{1, 1, 1, 1}, 6, 1.0f, 0.3f, 0.5f);
    return root;
}

// The chip is drawn at half size and its symbol at 0.5 * 1.5 = 0.75 of its own size. Orders 2 and
// 3 lift chip, symbol and check above the lock's plate, which uses order 1 in the same sorting
// group.
GameObject& BuildGoalBox(Transform* parent) {
    GameObject& root = GameObject::Create("GoalBox", parent);
    auto& goal = root.AddComponent<GoalBox>();
    GameObject& sprite = Child("Sprite", root.transform());
    sprite.transform().SetLocalScale(0.5f);
    goal.goalSprite = &AddSprite(sprite, {}, 2);
    GameObject& symbol = Child("Symbol", sprite.transform(), {0, 0, -0.01f});
    symbol.transform().SetLocalScale(1.5f);  // the chip is half a block: the mark stays readable
    goal.symbolSprite = &AddSprite(symbol, {}, 3);
    symbol.SetActive(false);
    GameObject& text = Child("Text", root.transform(), {0.45f, 0, 0});
    goal.goalText = &text.AddComponent<BoardText>();
    goal.goalText->color = Color::FromHex("#F8FAFC");  // on the lock's dark metal plate
    // The colour goes both into the BoardText field and straight onto the mesh, if the object has
    // one, so the two agree from the start.
    if (auto* mesh = text.GetComponent<engine::TextMesh>()) mesh->SetColor(goal.goalText->color);
    // Placed at the same x as the count, a little nearer the camera, so that it can take the
    // count's place; hidden until then.
    GameObject& check = Child("Check", root.transform(), {0.45f, 0, -0.05f});
    AddSprite(check, engine::ProceduralSprites::Icon(engine::IconShape::Check, 40, Style("#22C55E", "#16A34A", "#14532D", 0)), 3);
    check.SetActive(false);
    goal.checkImage = &check;
    return root;
}

GameObject& BuildBox(Transform* parent, const BoardSettings& settings, const engine::Template& goalBoxTemplate) {
    GameObject& root = GameObject::Create("BlockBox", parent);
    // The conversion to whole pixels drops any fraction, while the collider below keeps the exact
    // size from the settings.
    int widthPx = static_cast<int>(settings.boxWidth * kPixelsPerUnit);
    int heightPx = static_cast<int>(settings.defaultOneBlockBoxSize * kPixelsPerUnit);
    engine::SpriteRenderer& body = AddSprite(
        root, engine::ProceduralSprites::RoundedRect(widthPx, heightPx, 22, Glass()));
    // The body, the collider, the selected rim and the lock's plate all start at the size of a
    // default box. Code that changes a box's height has to bring all four along. The sprites are
    // sliced so that their corners keep their shape when that happens.
    body.SetDrawMode(engine::SpriteDrawMode::Sliced);
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    collider.SetSize({settings.boxWidth, settings.defaultOneBlockBoxSize});
    // The selected look: a warm rim over the box and a glow behind the lifted run.
    auto& selectedLook = root.AddComponent<SelectionGlow>();
    GameObject& rim = Child("SelectedRim", root.transform(), {0, 0, -0.01f});
    engine::ShapeStyle rimStyle = Style("#FDE68A", "#FDE68A", "#FDE68A", 7);
    // Both fill colours are made fully transparent, so only the 7 pixel outline is drawn and the
    // blocks inside the box stay visible.
    rimStyle.fill = Color{1, 1, 1, 0};
    rimStyle.fillBottom = Color{1, 1, 1, 0};
    engine::SpriteRenderer& rimSprite = AddSprite(rim, engine::ProceduralSprites::RoundedRect(widthPx, heightPx, 22, rimStyle), 0);
    rimSprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
    // Rim and glow start at zero alpha, so a new box looks unselected although both objects are
    // active.
    rimSprite.SetColor(Color{1, 1, 1, 0});
    selectedLook.rim = &rimSprite;
    // A positive z puts the glow behind the box body, which is opaque, so the glow can only be
    // seen where it reaches past the box.
    GameObject& glow = Child("SelectedGlow", root.transform(), {0, 0, 0.05f});
    glow.transform().SetLocalScale(2.2f);
    engine::SpriteRenderer& glowSprite = AddSprite(glow, engine::ProceduralSprites::SoftDot(), 0);
    glowSprite.SetColor(Color::FromHex("#FDE68A").WithAlpha(0));
    selectedLook.glow = &glowSprite;

    root.AddComponent<BlockData>();
    root.AddComponent<BlockColorController>();
    root.AddComponent<BlockTransferController>();
    root.AddComponent<BlockValueHolder>();
    root.AddComponent<BlockAnimationController>();
    // Only the box takes its multiplier from the settings; the component of the same type on each
    // block keeps its default.
    root.AddComponent<BlockAnimationSpeedUp>().speedMultiplier = settings.speedMultiplier;
    auto& selection = root.AddComponent<SelectionAnimation>();
    selection.delay = settings.selectionDelay;
    selection.animTime = settings.selectionAnimTime;
    root.AddComponent<BlockMoveAnimation>();
    root.AddComponent<BlockScaleAnimation>();
    // Added after the other components of the box, so they are already on the object when the
    // controller arrives.
    auto& box = root.AddComponent<BlockController>();

    box.stackObject = &Child("Stack", root.transform());
    box.destroyedContainer = &Child("DestroyedContainer", root.transform()).transform();

    // The plate and what it carries sort as one group with the box: in front of the blocks
    // (nearer the camera than any stack reaches), and lowered with the box when a guide dims it.
    GameObject& lockObject = Child("LockContainer", root.transform(), {0, 0, -3.0f});
    // Inside the group the orders 1 (plate), 2 (padlock and goal chips) and 3 (symbols and checks)
    // are compared only with each other, so they do not lift the lock's parts above unrelated
    // sprites of the board.
    lockObject.AddComponent<engine::SortingGroup>();
    auto& lock = lockObject.AddComponent<BlockLockController>();
    GameObject& cover = Child("LockBox", lockObject.transform());
    engine::SpriteRenderer& coverSprite = AddSprite(
        cover, engine::ProceduralSprites::RoundedRect(widthPx, heightPx, 22, Style("#64748B", "#1E293B", "#CBD5E1", 5)), 1);
    coverSprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
    coverSprite.SetColor(Color{1, 1, 1, 1});  // a metal plate: nothing of the box shows through
    lock.lockBox = &coverSprite;
    GameObject& padlock = Child("Padlock", lockObject.transform(), {0, 0.2f, -0.1f});
    lock.lockSprite = &AddSprite(
        padlock, engine::ProceduralSprites::Icon(engine::IconShape::Padlock, 60, Style("#FBBF24", "#D97706", "#78350F", 0)), 2);
    lock.goalBoxContainer = &Child("GoalBoxContainer", lockObject.transform(), {-0.2f, -0.8f, -0.2f}).transform();
    // The box template carries the goal box template with it, so the lock can create its goal
    // chips without a lookup in the registry.
    lock.goalBoxTemplate = goalBoxTemplate;
    lock.lockParticle = &Burst(Child("LockParticle", lockObject.transform(), {0, 0, -0.3f}), Color::FromHex("#FBBF24"), 12,
                               3.5f, 0.2f, 0.6f);
    lock.boxPartsParticles = &Burst(Child("BoxPartsParticles", lockObject.transform(), {0, 0, -0.3f}),
                                    Color::FromHex("#475569"), 10, 4.0f, 0.3f, 0.7f);
    auto& dust = Burst(Child("DustParticle", lockObject.transform(), {0, 0, -0.3f}), Color{0.9f, 0.9f, 0.9f, 0.6f}, 16,
                       1.0f, 0.35f, 0.8f);
    dust.shape.type = engine::ParticleShapeType::Box;
    dust.shape.rotation = {90, 0, 0};
    lock.dustParticle = &dust;
    engine::Ref<engine::Transform>* batches[] = {&lock.batch1, &lock.batch2, &lock.batch3, &lock.batch4};
    // Even indices go left and odd ones right, at 0.4 of the box width from the centre: with a
    // width of 1.2, batches 1 and 3 sit at x = -0.48 and batches 2 and 4 at +0.48. Each batch
    // holds three spark bursts of four particles.
    for (int b = 0; b < 4; ++b) {
        float x = (b % 2 ? 1.0f : -1.0f) * settings.boxWidth * 0.4f;
        GameObject& batch = Child(("Batch" + std::to_string(b + 1)).c_str(), lockObject.transform(), {x, 0, -0.3f});
        for (int i = 0; i < 3; ++i)
            Burst(Child("Spark", batch.transform()), Color::FromHex("#FDE68A"), 4, 1.5f, 0.12f, 0.5f);
        *batches[b] = &batch.transform();
    }
    // Switched off as a whole once its children are in place, so a box starts unlocked, with no
    // plate, padlock or lock effects showing.
    lockObject.SetActive(false);
    box.lockContainer = &lock;

    // At z -4 the guide lies in front of the lock at -3, so it stays visible on a locked box. Its
    // renderer starts empty; the check and cross pictures are kept on the box controller.
    GameObject& guide = Child("GuideImage", root.transform(), {0, 0, -4.0f});
    AddSprite(guide, {}, 3);
    guide.SetActive(false);
    box.guideImage = &guide;
    box.checkSprite = engine::ProceduralSprites::Icon(engine::IconShape::Check, 64, Style("#22C55E", "#16A34A", "#14532D", 0));
    box.crossSprite = engine::ProceduralSprites::Icon(engine::IconShape::Cross, 64, Style("#EF4444", "#DC2626", "#7F1D1D", 0));
    return root;
}

// Just a picture: no component here moves or removes it, so that is up to the code that creates
// it.
GameObject& BuildCheckAnimation(Transform* parent) {
    GameObject& root = GameObject::Create("CheckAnimation", parent);
    AddSprite(root, engine::ProceduralSprites::Icon(engine::IconShape::Check, 64, Style("#22C55E", "#16A34A", "#14532D", 0)));
    return root;
}

// The animator sits on the character's root, so every clip is pointed at the child named Body. The
// eyes follow as its child, while the root keeps the position and scale it was placed with. The
// shake clip may have several tracks, so its path is set in a loop.
std::shared_ptr<const engine::AnimatorController> CharacterController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    Vec3 rest{1, 1, 1};
    engine::AnimationClip idle = engine::AnimationClip::Bounce("Idle", rest, 1.04f, 1.6f, true);
    idle.tracks[0].path = "Body";
    engine::AnimationClip worried = engine::AnimationClip::Shake("Worried", {0, 0, 0}, 0.06f, 6, 0.8f);
    for (auto& track : worried.tracks) track.path = "Body";
    engine::AnimationClip win = engine::AnimationClip::Bounce("Win", rest, 1.25f, 0.5f, true);
    win.tracks[0].path = "Body";
    // The tint starts from the same yellow that BuildCharacter gives the face, so the colour does
    // not jump when the clip begins. Change both together.
    engine::AnimationClip lose = engine::AnimationClip::Tint("Lose", Color::FromHex("#FACC15"), Color::FromHex("#94A3B8"), 0.6f);
    lose.tracks[0].path = "Body";
    // State names are repeated in the transitions, so a rename has to touch both. The trigger
    // names are separate and don't always match the state: Worried is entered by LoseMoves, and
    // Idle by Reset.
    controller->AddState({"Idle", idle, 1, ""})
        .AddState({"Worried", worried, 1, ""})
        .AddState({"Win", win, 1, ""})
        .AddState({"Lose", lose, 1, ""})
        .SetDefaultState("Idle")
        .AddTransition({"", "Worried", "LoseMoves", false})
        .AddTransition({"", "Win", "Win", false})
        .AddTransition({"", "Lose", "Lose", false})
        .AddTransition({"", "Idle", "Reset", true});
    return controller;
}

GameObject& BuildCharacter(Transform* parent) {
    GameObject& root = GameObject::Create("Character", parent);
    auto& group = root.AddComponent<engine::SortingGroup>();
    group.SetSortingOrder(-1);
    // The name must stay Body, since the animation clips find this object by that path.
    GameObject& body = Child("Body", root.transform());
    engine::SpriteRenderer& face =
        AddSprite(body, engine::ProceduralSprites::Circle(90, Style("#FDE047", "#EAB308", "#713F12", 4)));
    face.SetColor(Color::FromHex("#FACC15"));
    GameObject& eyes = Child("Eyes", body.transform(), {0, 0.1f, -0.01f});
    AddSprite(eyes, engine::ProceduralSprites::Icon(engine::IconShape::Star, 40, Style("#1F2937", "#1F2937", "#000000", 0)), 1);
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(CharacterController());
    auto& driver = root.AddComponent<CharacterAnimDriver>();
    // The driver gets the group directly, so the whole character, face and eyes, can change its
    // sorting order as one.
    driver.sortingGroup = &group;
    return root;
}

}  // namespace

// Factories run long after this call, when the caller's settings may be gone, so the box factory
// captures its own copies of the settings and the goal box template. Later changes to the settings
// therefore do not reach boxes made from it.
void RegisterBoardTemplates(engine::Templates& templates, const BoardSettings& settings) {
    engine::Template goalBox{std::string(BoardTemplatePaths::GoalBox), [](Transform* parent) -> GameObject& {
                                 return BuildGoalBox(parent);
                             }};
    templates.Register(std::string(BoardTemplatePaths::GoalBox), goalBox);
    // The explicit return type matters in each of these lambdas: without it the GameObject would
    // be returned by value and not by reference.
    templates.Register(std::string(BoardTemplatePaths::Block),
                       {std::string(BoardTemplatePaths::Block), [](Transform* parent) -> GameObject& {
                            return BuildBlock(parent);
                        }});
    templates.Register(std::string(BoardTemplatePaths::BlockBox),
                       {std::string(BoardTemplatePaths::BlockBox), [settings, goalBox](Transform* parent) -> GameObject& {
                            return BuildBox(parent, settings, goalBox);
                        }});
    templates.Register(std::string(BoardTemplatePaths::CheckAnimation),
                       {std::string(BoardTemplatePaths::CheckAnimation), [](Transform* parent) -> GameObject& {
                            return BuildCheckAnimation(parent);
                        }});
    templates.Register(std::string(BoardTemplatePaths::Character),
                       {std::string(BoardTemplatePaths::Character), [](Transform* parent) -> GameObject& {
                            return BuildCharacter(parent);
                        }});
}

}  // namespace KelvadoPuzzle
