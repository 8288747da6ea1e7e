/*
 * Builds a scene of editor objects from a level record, reads a record back out of it and compares
 * the two as JSON text. Laying out copies the record's data into components on the root and the
 * boxes; writing back reads those components and the box positions, while the sprites, cell
 * objects and locks are not read. Objects are made in the current App, so the command creates one
 * before the round trip, and each scene is torn down before the next level is built. Changed
 * levels are collected by number and decide the exit code.
 */
#include "tools/levels/core/EditorScene.h"

#include <ostream>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TextMesh.h"
#include "src/puzzle/editor/EditorComponents.h"
#include "tools/levels/core/LevelFiles.h"

namespace KelvadoLevels {
namespace {

using namespace KelvadoPuzzle;

constexpr const char* kGoalsName = "Goals";

engine::GameObject& MakeGoal(engine::Transform* parent) {
    engine::GameObject& go = engine::GameObject::Create("Goal", parent);
    auto& goal = go.AddComponent<GoalBlockEditor>();
    goal.goalSprite = &go.AddComponent<engine::SpriteRenderer>();
    goal.goalText = &go.AddComponent<engine::TextMesh>();
    return go;
}

// An unlocked box gets a lock object too, left inactive by the last line, so the box tree has the
// same shape either way.
void LayOutLock(const Slot& slot, engine::Transform& box) {
    engine::GameObject& lockObject = engine::GameObject::Create(BlockLockEditor::ObjectName, &box);
    auto& lock = lockObject.AddComponent<BlockLockEditor>();
    lock.lockBox = &lockObject.AddComponent<engine::SpriteRenderer>();
    lock.lockSprite = &engine::GameObject::Create("LockSprite", &lockObject.transform()).AddComponent<engine::SpriteRenderer>();
    lock.goalBoxContainer = &engine::GameObject::Create(kGoalsName, &lockObject.transform()).transform();
    lock.goalBoxTemplate = engine::Template{"Goal", [](engine::Transform* p) -> engine::GameObject& { return MakeGoal(p); }};
    for (std::size_t i = 0; i < slot.slotObjectives.size(); ++i) {
        engine::GameObject& go = engine::Instantiate(lock.goalBoxTemplate, lock.GoalBoxContainer());
        // Not null here: the template builds its objects with MakeGoal, which adds this component.
        auto* goal = go.GetComponent<GoalBlockEditor>();
        goal->index = slot.slotObjectives[i].objective;
        goal->UpdateCount(slot.slotObjectives[i].count);
    }
    lock.RearrangeLockedBlocks();
    lockObject.SetActive(!slot.slotObjectives.empty());
}

void LayOutBlocks(const BlockBoxEditor& editor, engine::Transform& box, const EditorLayout& layout) {
    // Centres the column on the box: three cells at a pitch of 1.01 sit at -1.01, 0 and 1.01. With
    // no cells the unsigned size() - 1 wraps round, but the loop then does not run and the value
    // goes unused.
    const float first = -0.5f * layout.blockYoffset * static_cast<float>(editor.gameItems.size() - 1);
    for (std::size_t k = 0; k < editor.gameItems.size(); ++k) {
        const GameBlockItem& cell = editor.gameItems[k];
        engine::GameObject& go = engine::GameObject::Create("Block" + std::to_string(k), &box);
        go.transform().SetLocalPosition({0, first + layout.blockYoffset * static_cast<float>(k), 0});
        auto& block = go.AddComponent<BlockEditorItem>();
        // The first item is the colour, with -1 for an empty cell; a hidden mark reaches the block
        // through inVisible instead.
        block.index = cell.items.empty() ? -1 : cell.items[0];
        block.blockSprite = &go.AddComponent<engine::SpriteRenderer>();
        block.invisibleImage = &engine::GameObject::Create("Cover", &go.transform()).AddComponent<engine::SpriteRenderer>();
        block.SetData(cell.sprite, block.index, cell.inVisible);
    }
}

engine::Transform& LayOutBox(const Slot& slot, engine::Transform& root, std::size_t i, const EditorLayout& layout) {
    engine::GameObject& go = engine::GameObject::Create("Box" + std::to_string(i), &root);
    go.transform().SetLocalPosition({slot.position.x, slot.position.y, slot.position.z});
    auto& extras = go.AddComponent<EditorSlotExtras>();
    extras.type = slot.type;
    extras.index = slot.index;
    extras.rotation = slot.rotation;

    auto& editor = go.AddComponent<BlockBoxEditor>();
    editor.SetData(slot.size);
    editor.isLocked = !slot.slotObjectives.empty();
    // Kept twice: WriteSlot reads slotObjectives back, while lockedItems takes no part in the
    // written record.
    for (const TotalObjective& o : slot.slotObjectives) {
        editor.slotObjectives.push_back({o.objective, o.count});
        editor.lockedItems.push_back({o.objective, {}, o.count});
    }
    // The items are kept whole, hidden mark included, and WriteSlot copies them back; the flag
    // beside them is passed on to the block and not written.
    for (const GameItem& cell : slot.gameItems) editor.gameItems.push_back({{}, cell.IsHidden(), cell.items});

    // The sprite starts at its full height, so sizing it keeps the box centred on the slot.
    auto& sprite = go.AddComponent<engine::SpriteRenderer>();
    sprite.SetDrawMode(engine::SpriteDrawMode::Sliced);
    // The first cell accounts for the one-block height and each further cell adds one pitch: size
    // 3 gives 2 * 1.01 + 1.3 = 3.32.
    const float height = static_cast<float>(slot.size - 1) * layout.blockYoffset + layout.defaultOneBlockBoxSize;
    sprite.SetSize({layout.boxWidth, height});
    go.AddComponent<engine::BoxCollider2D>();
    LayOutLock(slot, go.transform());
    editor.UpdateBoxHeight(layout.blockYoffset, layout.defaultOneBlockBoxSize);
    LayOutBlocks(editor, go.transform(), layout);
    return go.transform();
}

Slot WriteSlot(const engine::Transform& box, const BlockBoxEditor& editor) {
    Slot slot;
    // A box without extras still yields a slot, with these three fields at their defaults.
    if (const auto* extras = box.gameObject().GetComponent<EditorSlotExtras>()) {
        slot.type = extras->type;
        slot.index = extras->index;
        slot.rotation = extras->rotation;
    }
    slot.size = editor.size;
    for (const GameBlockItem& cell : editor.gameItems) slot.gameItems.push_back({cell.items});
    for (const SlotObjective& o : editor.slotObjectives) slot.slotObjectives.push_back({o.objective, o.count});
    // Local to the root, as in LayOutBox, so moving the whole scene leaves the record alone while
    // moving one box changes its slot.
    const engine::Vec3 at = box.localPosition();
    slot.position = {at.x, at.y, at.z};
    return slot;
}

// Levels are compared through this text, so a field that ToJson does not write cannot count as
// changed.
std::string RecordText(const AllItems& level) { return engine::json::ToJson(level); }

}  // namespace

engine::Transform& LayOutLevel(const AllItems& level, engine::Transform* parent, const EditorLayout& layout) {
    engine::GameObject& root = engine::GameObject::Create("EditorLevel" + std::to_string(level.levelIndex), parent);
    auto& settings = root.AddComponent<EditorLevelSettings>();
    settings.levelIndex = level.levelIndex;
    settings.levelMeta = level.levelMeta;
    settings.undoMoves = level.undoMoves;
    // Boxes become children in slot order, and WriteLevel walks the children in turn, which is
    // what keeps the slots in order.
    for (std::size_t i = 0; i < level.slots.slots.size(); ++i) LayOutBox(level.slots.slots[i], root.transform(), i, layout);
    return root.transform();
}

std::optional<AllItems> WriteLevel(const engine::Transform& root) {
    const auto* settings = root.gameObject().GetComponent<EditorLevelSettings>();
    if (!settings) return std::nullopt;
    AllItems level;
    level.levelIndex = settings->levelIndex;
    level.levelMeta = settings->levelMeta;
    level.undoMoves = settings->undoMoves;
    for (int i = 0; i < root.childCount(); ++i) {
        const engine::Transform* box = root.GetChild(i);
        // Children of the root without this component are skipped, so they add no slot.
        if (const auto* editor = box->gameObject().GetComponent<BlockBoxEditor>())
            level.slots.slots.push_back(WriteSlot(*box, *editor));
    }
    return level;
}

RoundTripReport RoundTripLevels(const std::vector<AllItems>& levels, const EditorLayout& layout) {
    RoundTripReport report;
    for (const AllItems& level : levels) {
        engine::Transform* laidOut = nullptr;
        {
            engine::App::BuildScope build(engine::App::Current());
            laidOut = &LayOutLevel(level, nullptr, layout);
        }
        engine::Transform& root = *laidOut;
        AllItems written = WriteLevel(root).value_or(AllItems{});
        // Compared before the move below, which may leave written empty. A changed level still
        // goes into the report, so the output keeps its full length.
        if (RecordText(written) != RecordText(level)) report.changedLevels.push_back(level.levelIndex);
        report.written.push_back(std::move(written));
        engine::Destroy(root.gameObject());
        engine::App::Current().Step(0);  // tears the scene down before the next level
    }
    return report;
}

int RunEditorRoundTrip(const std::string& file, const std::optional<std::string>& outPath, std::ostream& out,
                       std::ostream& err) {
    auto levels = LoadLevelList(file);
    if (!levels.ok()) {
        err << "kelvado-levels: " << levels.error() << "\n";
        return 2;
    }
    engine::App app;  // the editor scene's objects live in an App of their own
    RoundTripReport report = RoundTripLevels(levels.value());
    // The file is written even when levels changed, and before the summary: a failed write returns
    // 2 with no summary, while changed levels alone return 1.
    if (outPath) {
        engine::Status written = WriteTextFile(*outPath, LevelListText(report.written));
        if (!written) {
            err << "kelvado-levels: " << written.error() << "\n";
            return 2;
        }
    }
    for (int index : report.changedLevels) out << "level " << index << ": changed on the way through the editor scene\n";
    out << levels.value().size() << " levels, " << report.changedLevels.size() << " changed\n";
    return report.changedLevels.empty() ? 0 : 1;
}

}  // namespace KelvadoLevels
