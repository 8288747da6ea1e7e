#include "src/presentation/ShuffleAnimation.h"

#include <algorithm>
#include <functional>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/tween/Tween.h"
#include "src/presentation/BlockAnimationController.h"
#include "src/presentation/SelectionAnimation.h"
#include "src/puzzle/board/BlockController.h"
#include "src/puzzle/board/BlockStackController.h"
#include "src/puzzle/level/BoardSound.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/board/LevelMakerCreateBlock.h"

namespace KelvadoPuzzle {
namespace {

using Groups = std::vector<std::pair<int, std::vector<int>>>;  // colour, positions in kept order

Groups GroupByColor(const std::vector<int>& order, const std::vector<int>& colors) {
    Groups groups;
    for (int position : order) {
        int color = colors[static_cast<std::size_t>(position)];
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == color; });
        if (it == groups.end()) groups.push_back({color, {position}});
        else it->second.push_back(position);
    }
    return groups;
}

std::vector<int> ColorsOf(const std::vector<int>& order, const std::vector<int>& colors) {
    std::vector<int> result;
    for (int position : order) result.push_back(colors[static_cast<std::size_t>(position)]);
    return result;
}

engine::Routine ShuffleRoutine(engine::Ref<BlockController> box, std::function<void()> onComplete) {
    BlockController& b = *box;
    int n = b.totalStackChild();
    std::vector<engine::Vec3> positions;
    for (int i = 0; i < n; ++i) {
        BlockStackController* block = b.BlockAt(i);
        positions.push_back(block ? block->transform().localPosition() : engine::Vec3());
        if (!block) continue;
        float y = block->transform().localPosition().y + ShuffleSpreadOffset(i, n);
        engine::Tween::LocalMoveY(&block->transform(), y, 0.2f).SetEase(engine::Ease::OutQuad);
    }
    // Frame by frame, so the box stays busy even when a caller's match check ran meanwhile.
    for (double waited = 0; waited < 0.25;) {
        co_await engine::NextFrame();
        if (!box) co_return;
        box->AnimationController().BlockIsLocked = true;
        waited += box->app().time().unscaledDeltaTime();
    }

    // The box was busy meanwhile, so its blocks are still the ones recorded above.
    std::vector<int> colors = b.Data().BlockColorsIndex();
    n = std::min<int>(b.totalStackChild(), static_cast<int>(colors.size()));
    colors.resize(static_cast<std::size_t>(n));
    std::vector<const BlockController*> boxes;
    for (auto& other : GameManager::BlockControllers) boxes.push_back(other.Get());
    std::vector<int> order = GetShuffledOrder(colors, ShuffleDemand(boxes, b), engine::GameRandom());

    std::vector<BlockStackController*> blocks;
    std::vector<bool> covered;  // a shuffle reveals nothing: each block keeps its cover in the model
    for (int i = 0; i < n; ++i) {
        blocks.push_back(b.BlockAt(i));
        covered.push_back(b.Data().State().IsHidden(i));
    }
    b.Data().ClearBlockColorsIndex();
    for (int j = 0; j < n; ++j) {
        auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(j)]);
        BlockStackController* block = blocks[from];
        b.Data().AddBlockColor(colors[from], covered[from]);
        if (!block) continue;
        block->transform().SetSiblingIndex(j);
        block->OriginalPosition = positions[static_cast<std::size_t>(j)];
        engine::Tween::LocalMove(&block->transform(), positions[static_cast<std::size_t>(j)], 0.3f)
            .SetEase(engine::Ease::OutBack);
    }
    b.ColorController().FindNumberOfTopLayers(b.Data());
    b.AnimationController().IsShuffling = false;
    if (onComplete) onComplete();
}

}  // namespace

ColorDemand ShuffleDemand(const std::vector<const BlockController*>& boxes, const BlockController& self) {
    ColorDemand demand;
    for (const BlockController* box : boxes) {
        if (!box || box == &self || box->Data().TopColorIndex() == -1) continue;
        int color = box->Data().TopColorIndex();
        auto it = std::find_if(demand.begin(), demand.end(), [&](const auto& d) { return d.first == color; });
        if (it == demand.end()) demand.push_back({color, box->Data().NumberOfTopColorLayers()});
        else it->second += box->Data().NumberOfTopColorLayers();
    }
    return demand;
}

std::vector<int> GetShuffledOrder(const std::vector<int>& colors, const ColorDemand& demand, engine::Random& random) {
    std::vector<int> original;
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) original.push_back(i);
    Groups groups = GroupByColor(original, colors);

    ColorDemand byTotal = demand;
    std::stable_sort(byTotal.begin(), byTotal.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> list;
    for (const auto& [color, total] : byTotal) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == color; });
        if (it == groups.end()) continue;
        list = it->second;
        groups.erase(it);
        break;
    }
    random.Shuffle(groups);
    for (const auto& group : groups) list.insert(list.end(), group.second.begin(), group.second.end());
    std::reverse(list.begin(), list.end());

    for (int attempt = 0; attempt < 3 && ColorsOf(list, colors) == colors; ++attempt) {
        Groups regroup = GroupByColor(list, colors);
        random.Shuffle(regroup);
        list.clear();
        for (auto& group : regroup) {
            random.Shuffle(group.second);
            list.insert(list.end(), group.second.begin(), group.second.end());
        }
    }
    return list;
}

float ShuffleSpreadOffset(int i, int n) {
    if (n == 2) return i == 0 ? -0.3f : 0.3f;
    int m = n / 2;
    if (i < m) return -0.3f * static_cast<float>(m - i);
    if (i > m) return 0.3f * static_cast<float>(i - m);
    return 0.0f;
}

void SelectionAnimation::OnShuffleAnim(std::function<void()> onComplete) {
    BoardSound::Play("shuffle");
    // Without its box there is nothing to regroup, and nothing to resolve afterwards.
    BlockController* box = _blockValueHolder ? _blockValueHolder->Controller() : nullptr;
    if (!box) return;
    box->AnimationController().BlockIsLocked = true;
    box->AnimationController().IsShuffling = true;
    box->StartCoroutine(ShuffleRoutine(engine::Ref<BlockController>(box), std::move(onComplete)));
}

}  // namespace KelvadoPuzzle
