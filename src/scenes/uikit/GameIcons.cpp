/*
 * Looks up a meaning's shape and colours in one constant table and turns them into a sprite, an
 * image or an icon beside a label. Image draws through Sprite, and BeforeLabel takes what Image
 * made and anchors it anew. Colours stay hex strings until a sprite is drawn.
 */
#include "src/scenes/uikit/GameIcons.h"

#include <array>
#include <utility>

#include "src/scenes/uikit/UiKit.h"

namespace KelvadoPuzzle::GameIcons {
namespace {

using engine::IconShape;

// Gold is coins, red-pink lives; each booster keeps its bar colour.
constexpr std::array<std::pair<Meaning, Art>, 14> kArt = {{
    {Meaning::Coin, {IconShape::Coin, "#FDE047", "#F59E0B", "#B45309"}},
    {Meaning::Lives, {IconShape::Heart, "#FB7185", "#E11D48", "#9F1239"}},
    {Meaning::Settings, {IconShape::Gear, "#F8FAFC", "#CBD5E1", "#475569"}},
    {Meaning::Undo, {IconShape::UndoArrow, "#FBBF24", "#F59E0B", "#92400E"}},
    {Meaning::Shuffle, {IconShape::ShuffleArrows, "#60A5FA", "#2563EB", "#1E3A8A"}},
    {Meaning::Recolor, {IconShape::Drop, "#C084FC", "#9333EA", "#581C87"}},
    {Meaning::AddBox, {IconShape::AddBox, "#4ADE80", "#16A34A", "#14532D"}},
    {Meaning::HomeTab, {IconShape::House, "#F8FAFC", "#E2E8F0", "#334155"}},
    {Meaning::ShopTab, {IconShape::Bag, "#F8FAFC", "#E2E8F0", "#334155"}},
    {Meaning::CollectionTab, {IconShape::Frame, "#F8FAFC", "#E2E8F0", "#334155"}},
    {Meaning::Sound, {IconShape::Speaker, "#FFFFFF", "#F1F5F9", "#334155"}},
    {Meaning::Music, {IconShape::Note, "#FFFFFF", "#F1F5F9", "#334155"}},
    {Meaning::Vibration, {IconShape::Phone, "#FFFFFF", "#F1F5F9", "#334155"}},
    {Meaning::LockGoal, {IconShape::Padlock, "#FCD34D", "#D97706", "#78350F"}},
}};

// Built from kArt at compile time, so it keeps the table's order. Both arrays spell out their
// size, so a new row means raising both.
constexpr std::array<Meaning, 14> kMeanings = [] {
    std::array<Meaning, 14> all{};
    for (std::size_t i = 0; i < kArt.size(); ++i) all[i] = kArt[i].first;
    return all;
}();

}  // namespace

std::span<const Meaning> AllMeanings() { return kMeanings; }

const Art& ArtFor(Meaning meaning) {
    for (const auto& [m, art] : kArt)
        if (m == meaning) return art;
    // A meaning without a row in the table falls back to the first row, the coin.
    return kArt[0].second;
}

engine::Sprite Sprite(Meaning meaning, int size, bool active) {
    const Art& art = ArtFor(meaning);
    engine::ShapeStyle style;
    style.gradient = true;
    // An inactive icon keeps its shape; just its three colours turn grey.
    style.fill = UiKit::Hex(active ? art.top : "#9CA3AF");
    style.fillBottom = UiKit::Hex(active ? art.bottom : "#6B7280");
    style.outline = UiKit::Hex(active ? art.outline : "#374151");
    // The rim grows with the icon: about 5.8 at size 128, and 1 at size 22.
    style.outlineWidth = static_cast<float>(size) / 22.0f;
    return engine::ProceduralSprites::Icon(art.shape, size, style);
}

engine::UIImage& Image(const char* name, engine::Transform& parent, Meaning meaning, engine::Vec2 position, float side) {
    // The sprite is drawn at 128 whatever `side` is, which sets the rectangle alone.
    engine::UIImage& image = engine::ui::CreateImage(name, parent, engine::Color{1, 1, 1, 1}, Sprite(meaning, 128));
    image.SetRaycastTarget(false);
    engine::ui::Rect(image).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {side, side});
    return image;
}

engine::UIImage& BeforeLabel(engine::Transform& box, engine::Text* label, Meaning meaning, float side, float inset) {
    engine::UIImage& icon = Image("Icon", box, meaning, {0, 0}, side);
    // Replaces the centred placement Image gave, so `inset` counts from the box's left edge.
    engine::ui::Rect(icon).Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {inset, 0}, {side, side});
    if (label) {
        float used = inset + side;
        // The label spans the box, narrowed by `used` and shifted right by half of it, so its
        // right edge stays put. With side 48 and inset 16 in a box 300 wide, it runs from 64 to
        // 300.
        engine::ui::Rect(*label).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {used * 0.5f, 0}, {-used, 0});
    }
    return icon;
}

}  // namespace KelvadoPuzzle::GameIcons
