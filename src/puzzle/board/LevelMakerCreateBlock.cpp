/*
 * Builds the board of a level from its record: a root object, one box per slot, and the blocks
 * stacked in each box. Each box passes through sizing, filling, indexing and locking in that
 * order, since later steps read what earlier ones stored. The finished boxes go into
 * GameManager::BlockControllers, where position and index must agree. The root then slides in from
 * the right, and when it arrives the boosters are told and LevelLoaded is raised one frame later.
 */
#include "src/puzzle/board/LevelMakerCreateBlock.h"

#include <string>

#include "engine//core/App.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/world/Camera.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockLockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/board/LevelTopBar.h"
#include "src/puzzle/level/BoardBoosters.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/level/UndoLog.h"

namespace KelvadoPuzzle {

// Centres the stack on the box's origin and moves each higher block further towards negative z.
// With 4 items and offsets 1.01 and 0.5, index 0 lies at y -1.515, z -0.5 and index 3 at y 1.515,
// z -2.
engine::Vec3 CalculateStackPosition(int index, int totalItems, float blockYoffset, float blockZoffset) {
    return {0, (static_cast<float>(index) - static_cast<float>(totalItems - 1) * 0.5f) * blockYoffset,
            -static_cast<float>(index + 1) * blockZoffset};
}

// Without a manager it uses the same numbers as the default values of the manager's fields.
engine::Vec3 CalculateStackPosition(int index, int totalItems) {
    GameManager* gm = GameManager::Instance.Get();
    return CalculateStackPosition(index, totalItems, gm ? gm->BlockYoffset() : 1.01f, gm ? gm->BlockZoffset() : 0.5f);
}

void LevelMakerCreateBlock::CreateLevelParent() {
    _levelParent = &engine::GameObject::Create("LevelParent");
}

void LevelMakerCreateBlock::CreateBlockAndAssignPositions(const AllItems& record) {
    _gm = GameManager::Instance;
    // Cleared before the manager is tested, so a build that stops early leaves no boxes of the
    // previous level in the lists.
    GameManager::BlockControllers.clear();
    GameManager::BlockSortOrderList.clear();
    LevelTopBar::ResetWinState();
    if (!_gm) {
        engine::Log::Error("[LevelMaker]: no game manager; the board is not built");
        return;
    }
    for (const Slot& slot : record.slots.slots) {
        BlockController* box = InitializeBox(slot);
        // A slot without a box takes no index, so the indexes of the others stay continuous.
        if (!box) continue;
        // The order matters: the top layers are counted from the colours added here, and the lock
        // needs the index given by FinalizeBlockSetup.
        AssignBlocksToStack(slot, *box);
        FinalizeBlockSetup(*box, slot);
        SetLockedObjectives(*box, slot);
    }
    CreateMoves(record.undoMoves);
    AnimateLevelParent();
}

BlockController* LevelMakerCreateBlock::InitializeBox(const Slot& slot) {
    const engine::Template& boxTemplate = _gm->BlockBoxTemplate();
    if (!boxTemplate) {
        engine::Log::Error("[LevelMaker]: the game manager has no box template");
        return nullptr;
    }
    engine::Transform* parent = _levelParent ? &_levelParent->transform() : nullptr;
    engine::GameObject& go =
        engine::Instantiate(boxTemplate, engine::Vec3(slot.position.x, slot.position.y, slot.position.z), parent);
    _obj = &go;
    BlockController* box = go.GetComponent<BlockController>();
    if (!box) {
        engine::Log::Error("[LevelMaker]: the box template has no BlockController");
        return nullptr;
    }
    SetBoxSize(*box, slot);
    return box;
}

void LevelMakerCreateBlock::SetBoxSize(BlockController& box, const Slot& slot) {
    engine::SpriteRenderer* sprite = box.BoxSprite();
    if (!sprite) return;
    // One block has the base height and each further one adds the vertical offset: size 4 at 1.01
    // adds 3.03. The width is kept.
    float h = defaultOneBlockBoxSize + _gm->BlockYoffset() * static_cast<float>(slot.size - 1);
    sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
    sprite->SetSize({sprite->size().x, h});
    // The collider gets the same height, so the touch area matches the drawn box. The lock cover
    // is resized only when there is a collider as well.
    if (engine::BoxCollider2D* collider = box.Collider()) {
        collider->SetSize({collider->size().x, h});
        if (BlockLockController* lock = box.LockContainer()) lock->SetLockBoxSize(sprite->size());
    }
}

void LevelMakerCreateBlock::AssignBlocksToStack(const Slot& slot, BlockController& box) {
    int cells = static_cast<int>(slot.gameItems.size());
    // Positions use the cell number, so a skipped cell leaves its gap: with 4 cells, cell 2 sits
    // at y 0.505 whether or not cell 1 is filled.
    for (int i = 0; i < cells; ++i) {
        const GameItem& cell = slot.gameItems[static_cast<std::size_t>(i)];
        if (cell.items.empty()) continue;
        int color = cell.ColorIndex();
        bool hidden = cell.IsHidden();
        if (color == kNoColor) continue;
        InstantiateBlock(box, CalculateStackPosition(i, cells), color, hidden);
        box.Data().AddBlockColor(color, hidden);
    }
}

void LevelMakerCreateBlock::FinalizeBlockSetup(BlockController& box, const Slot& slot) {
    // Taken before the box is appended, so the first box gets 0 and GameManager::BoxAt finds each
    // box under its own index.
    box.Data().SetIndex(static_cast<int>(GameManager::BlockControllers.size()));
    // The limit counts every cell of the slot, empty ones included.
    box.Data().SetBlockLimit(static_cast<int>(slot.gameItems.size()));
    box.ColorController().FindNumberOfTopLayers(box.Data());
    GameManager::BlockControllers.emplace_back(&box);
}

void LevelMakerCreateBlock::SetLockedObjectives(BlockController& box, const Slot& slot) {
    // A slot without objectives stays unlocked, and its lock cover is not touched.
    if (slot.slotObjectives.empty()) return;
    box.Data().SetLocked(true);
    box.Data().SetLockedObjectives(slot.slotObjectives);
    if (BlockLockController* lock = box.LockContainer()) {
        lock->gameObject().SetActive(true);
        lock->SetIndex(box.Data().Index());
        lock->SetLockedObjectives(slot.slotObjectives);
    }
}

void LevelMakerCreateBlock::CreateMoves(const std::vector<Move>& moves) {
    // With no recorded moves the undo log is not called at all.
    if (moves.empty()) return;
    if (auto* undo = engine::UseService<IUndoLog>()) undo->UpdateMoves(moves);
}

engine::GameObject* LevelMakerCreateBlock::InstantiateBlock(BlockController& box, engine::Vec3 position, int colorIndex,
                                                            bool isInvisible) {
    const engine::Template& blockTemplate = _gm->BlockTemplate();
    engine::Transform* stack = box.getStack();
    if (!blockTemplate || !stack) {
        engine::Log::Error("[LevelMaker]: no block template or stack object");
        return nullptr;
    }
    engine::GameObject& go = engine::Instantiate(blockTemplate, stack);
    go.transform().SetLocalPosition(position);
    go.SetName(std::to_string(colorIndex) + "_block");
    if (auto* block = go.GetComponent<BlockStackController>()) {
        // Keeps the block's place within the stack, in the stack's local space.
        block->OriginalPosition = position;
        block->SetData(colorIndex);
        block->SetInvisible(isInvisible);
    }
    return &go;
}

void LevelMakerCreateBlock::AnimateLevelParent() {
    if (_levelParent) {
        BoardSound::Play("levelStartGameBoardEnter");
        engine::Transform& root = _levelParent->transform();
        engine::Vec3 p = root.position();
        engine::Camera* camera = engine::Camera::main();
        engine::App& app = engine::App::Current();
        // The cast to float below keeps the screen ratio from being cut to a whole number: with a
        // camera size of 5 on 1080 by 1920, the start is x 5.625.
        int w = app.screenWidth(), h = app.screenHeight();
        // Off screen to the right by one visible width (no shift without a camera or a screen).
        if (camera && h > 0) p.x = 2 * camera->orthographicSize() * static_cast<float>(w) / static_cast<float>(h);
        root.SetPosition(p);
        engine::Ref<LevelMakerCreateBlock> self(this);
        // The board counts as loaded only when the slide ends, so LoadedLevel hangs on its
        // completion. The Ref covers a builder destroyed during the 0.35 seconds.
        engine::Tween::MoveX(&root, 0.0f, 0.35f).SetEase(engine::Ease::OutBack).OnComplete([self] {
            if (self) self->LoadedLevel();
        });
    }
    // Does not wait for the slide: the level manager gets the root while it is still moving.
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->SetCurrentLevel(_levelParent.Get());
}

void LevelMakerCreateBlock::LoadedLevel() {
    if (auto* boosters = engine::UseService<IBoardBoosters>()) boosters->LevelStarted();
    // The coroutine is started only while this object is active; otherwise LevelLoaded is not
    // raised.
    if (gameObject().activeInHierarchy()) StartCoroutine(RaiseLevelLoadedNextFrame());
}

engine::Routine LevelMakerCreateBlock::RaiseLevelLoadedNextFrame() {
    // Puts one frame between the boosters' LevelStarted and the LevelLoaded event.
    co_await engine::NextFrame();
    LevelManager::LevelLoaded.Raise();
}

}  // namespace KelvadoPuzzle
