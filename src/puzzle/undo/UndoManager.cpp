/*
 * Keeps the played moves in one static list and takes the newest one back on the board. A transfer
 * arrives through the IUndoLog service, is stored as a snapshot of both boxes, and is then
 * announced and handed to the file. An undo drops the record first, finds both boxes by index,
 * recreates blocks when the move had completed a run, and sends the moved blocks from the receiver
 * to their source with the transfer coroutine.
 */
#include "src/puzzle/undo/UndoManager.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMakerCreateBlock.h"
#include "src/puzzle/board/LevelManager.h"
#include "src/puzzle/data/JsonManager.h"
#include "src/puzzle/data/UndoMovesFile.h"
#include "src/puzzle/level/UndoLog.h"

namespace KelvadoPuzzle {
namespace {

// The top-run length goes in first; UndoNewMove reads it from the second box to tell whether the
// move completed a run.
MovesBlock Snapshot(const BlockController& box) {
    const BlockData& data = box.Data();
    return MovesBlock{data.NumberOfTopColorLayers(), data.BlockColorsIndex(), data.Index()};
}

// A null box counts as not busy.
bool BoxIsBusy(BlockController* box) { return box && (box->IsBusy() || box->Data().HasActionBlocks()); }

}  // namespace

Move MakeMove(const BlockController& first, const BlockController& second, int transferBlocks, int colorIndex) {
    return Move{Snapshot(first), Snapshot(second), transferBlocks, colorIndex};
}

void UndoManager::AddMoveToList(const BlockController& first, const BlockController& second, int transferBlocks,
                                int colorIndex) {
    // Stored before the event is raised, so a listener that asks for MoveCount already sees this
    // move.
    _moves.push_back(MakeMove(first, second, transferBlocks, colorIndex));
    OnMoveChange.Raise();
    MoveToJson();
}

namespace {
// The file's copy of the log lost its moves from `count` on; it is rewritten at the next move.
void TruncateFileCopy(std::size_t count) {
    if (UndoMovesFile* file = UndoMovesFile::Current()) file->Truncate(count);
}
}  // namespace

// Nothing reads the log back: the file is written off the main thread, a failed write is logged
// where it fails, and the move goes on.
void UndoManager::MoveToJson() {
    if (UndoMovesFile* file = UndoMovesFile::Current()) file->Save(_moves);
    else static_cast<void>(JsonManager::SaveUndoMovesToJson(_moves));
}

int UndoManager::UndoLastMove() {
    if (_moves.empty()) return 0;
    // Copied out, because a reference into the list would dangle after pop_back while UndoNewMove
    // still needs the record.
    Move move = _moves.back();
    _moves.pop_back();
    TruncateFileCopy(_moves.size());
    UndoNewMove(move);
    // The event is raised here just when the log runs empty: undoing one of three moves returns 2
    // silently, undoing the last one raises it and returns 0.
    if (_moves.empty()) OnMoveChange.Raise();
    return MoveCount();
}

void UndoManager::UpdateMoves(const std::vector<Move>& moves) {
    _moves = moves;
    // Cut to zero and not to the new length, since the file's moves belong to the replaced list.
    // The next recorded move hands over the whole list, seeded moves included.
    TruncateFileCopy(0);
    OnMoveChange.Raise();
}

void UndoManager::ResetUndoActions() {
    _moves.clear();
    TruncateFileCopy(0);
    OnMoveChange.Raise();
}

bool UndoManager::IsNewestMoveBusy() {
    if (_moves.empty()) return false;
    const Move& move = _moves.back();
    // The record holds box indices, not pointers, so the boxes are looked up on the current board
    // and empty entries are skipped. If neither box is found the answer is false.
    for (auto& box : GameManager::BlockControllers) {
        if (!box) continue;
        int index = box->Data().Index();
        if ((index == move._firstBlock.Index || index == move._secondBlock.Index) && BoxIsBusy(box.Get())) return true;
    }
    return false;
}

namespace {
// The board's view of the log.
class UndoLog : public IUndoLog {
public:
    void Reset() override { UndoManager::ResetUndoActions(); }
    void UpdateMoves(const std::vector<Move>& moves) override { UndoManager::UpdateMoves(moves); }
    void AddMove(BlockController& source, BlockController& target, int transferBlocks, int colorIndex) override {
        UndoManager::AddMoveToList(source, target, transferBlocks, colorIndex);
    }
};
}  // namespace

void UndoManager::Install(engine::App& app) { app.SetService<IUndoLog>(std::make_shared<UndoLog>()); }

void UndoNewMove(const Move& move) {
    BlockController* first = nullptr;
    BlockController* second = nullptr;
    for (auto& box : GameManager::BlockControllers) {
        if (!box) continue;
        if (box->Data().Index() == move._firstBlock.Index) first = box.Get();
        else if (box->Data().Index() == move._secondBlock.Index) second = box.Get();
    }
    // UndoLastMove has already dropped the record by now, so such a move leaves the log without
    // changing the board.
    if (!first || !second) {
        // A log seeded from a level record may name boxes the board does not have.
        engine::Log::Warning("[UndoManager]: no box {0} or {1} to undo a move between", move._firstBlock.Index,
                             move._secondBlock.Index);
        return;
    }
    int n = move._transferBlocks;
    if (move._secondBlock.NumberOfTopLayers >= 3) {
        // The move completed a run that was cleared. Put back at least the moved blocks, so a
        // move of more than three blocks finds all of them on top to send back.
        int restored = std::max(3, n);
        // Two blocks moved onto one give a run of 3: three are restored, two go back and one
        // stays. Four moved onto one give a run of 5: max(3, 4) restores four and all four go
        // back. This must come before StartUndoBlock, which limits the transfer to what the
        // receiver holds.
        CreateStack(*second, move._colorIndex, restored);
        GameManager::SetBlockScore(GameManager::BlockScore() + restored);
        LevelManager::UpdateColorIndexWithCount(move._colorIndex, restored);
    }
    // StartUndoBlock takes its count from this field, not from a parameter.
    second->TransferController().NumberOfColorsToTransfer = n;
    StartUndoBlock(*second, *first);
}

void StartUndoBlock(BlockController& receiver, BlockController& targetBlock) {
    BlockData& from = receiver.Data();
    BlockData& to = targetBlock.Data();
    int n = receiver.TransferController().NumberOfColorsToTransfer;
    // Never more than the receiver holds or the source can take back.
    n = std::clamp(n, 0, std::min({from.NumberOfTotalBlocks(), receiver.totalStackChild(),
                                   to.BlockLimit() - to.NumberOfTotalBlocks()}));
    if (n != receiver.TransferController().NumberOfColorsToTransfer)
        engine::Log::Warning("[UndoManager]: box {0} can send back only {1} blocks", from.Index(), n);
    receiver.TransferController().NumberOfColorsToTransfer = n;
    // Read before UpdateColorValues brings the colours back, so the coroutine gets the target's
    // block count from before the return.
    int before = to.NumberOfTotalBlocks();
    int c = receiver.totalStackChild();
    // Walks down from the top: with 5 blocks and n = 2 it takes children 4 and 3. A missing block
    // is skipped.
    for (int k = 0; k < n; ++k)
        if (BlockStackController* block = receiver.BlockAt(c - 1 - k)) to.AddActionBlock(*block);
    targetBlock.ColorController().UpdateColorValues(from, n);
    GameManager::SetMovesScore(GameManager::MovesScore() + 1);
    // The coroutine runs on after this call returns, so it is given a Ref instead of the bare
    // reference.
    engine::Ref<BlockController> target(&targetBlock);
    receiver.StartCoroutine(receiver.WaitForAnimation(n, 0, before, target, nullptr));
}

void CreateStack(BlockController& box, int colorIndex, int count) {
    GameManager* gm = GameManager::Instance.Get();
    engine::Transform* stack = box.getStack();
    if (!gm || !gm->BlockTemplate() || !stack) {
        engine::Log::Error("[UndoManager]: no block template or stack object to restore blocks on");
        return;
    }
    int limit = box.Data().BlockLimit();
    // Read once, before the loop adds children to the stack: with 2 blocks present and a count of
    // 3 the new ones take cells 2, 3 and 4.
    int c = box.totalStackChild();
    for (int k = 0; k < count; ++k) {
        engine::Vec3 position = CalculateStackPosition(c + k, limit);
        engine::GameObject& go = engine::Instantiate(gm->BlockTemplate(), stack);
        go.transform().SetLocalPosition(position);
        go.SetName(std::to_string(colorIndex) + "_block");
        if (auto* block = go.GetComponent<BlockStackController>()) {
            block->OriginalPosition = position;
            block->SetData(colorIndex);
            block->SetInvisible(false);
        }
        // Activated after position, name and colour are set, so the block does not appear half
        // prepared.
        go.SetActive(true);
        // One colour is added per object, keeping the data and the stack's children in step;
        // StartUndoBlock is limited by the smaller of the two.
        box.Data().AddBlockColor(colorIndex);
    }
    // The top run is recounted once, after the last colour is in.
    box.ColorController().FindNumberOfTopLayers(box.Data());
}

}  // namespace KelvadoPuzzle
