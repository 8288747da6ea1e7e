#include "tools/levels/core/LevelSignature.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace KelvadoLevels {
namespace {

using KelvadoPuzzle::Slot;

// One box written with colours renamed by `names`; colours not yet named get the next
// numbers in the order they appear (the renaming is extended in `names`).
std::string BoxText(const Slot& slot, std::map<int, int>& names) {
    auto name = [&](int color) {
        if (color < 0) return color;
        auto [it, fresh] = names.try_emplace(color, static_cast<int>(names.size()));
        return it->second;
    };
    std::string text = std::to_string(slot.gameItems.size()) + ":";
    for (const auto& cell : slot.gameItems) {
        text += std::to_string(name(cell.ColorIndex())) + (cell.IsHidden() ? "h," : ",");
    }
    text += "|";
    for (const auto& objective : slot.slotObjectives) {
        text += std::to_string(name(objective.objective)) + "x" + std::to_string(objective.count) + ",";
    }
    return text + ";";  // ends every box, so no box text is the start of another
}

// The box with its own colour numbers: equal texts are boxes that can stand in for each other.
std::string RawText(const Slot& slot) {
    std::string text = std::to_string(slot.gameItems.size()) + ":";
    for (const auto& cell : slot.gameItems) text += std::to_string(cell.ColorIndex()) + (cell.IsHidden() ? "h," : ",");
    for (const auto& objective : slot.slotObjectives) {
        text += std::to_string(objective.objective) + "x" + std::to_string(objective.count) + ",";
    }
    return text;
}

// The smallest text over the orders of the remaining boxes: each step takes the box that reads
// smallest under the renaming so far, and tries every box that reads the same.
void Search(const std::vector<Slot>& slots, std::vector<bool>& used, std::map<int, int> names, std::string prefix,
            std::optional<std::string>& best) {
    if (best && prefix > *best && best->compare(0, prefix.size(), prefix) != 0) return;
    std::optional<std::string> smallest;
    std::vector<std::size_t> ties;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (used[i]) continue;
        std::map<int, int> trial = names;
        std::string text = BoxText(slots[i], trial);
        if (!smallest || text < *smallest) {
            smallest = text;
            ties.assign(1, i);
        } else if (text == *smallest) {
            ties.push_back(i);
        }
    }
    if (!smallest) {
        if (!best || prefix < *best) best = prefix;
        return;
    }
    std::vector<std::string> tried;  // boxes equal as written need only one try
    for (std::size_t i : ties) {
        std::string raw = RawText(slots[i]);
        if (std::find(tried.begin(), tried.end(), raw) != tried.end()) continue;
        tried.push_back(raw);
        std::map<int, int> next = names;
        std::string text = BoxText(slots[i], next);
        used[i] = true;
        Search(slots, used, next, prefix + text, best);
        used[i] = false;
    }
}

}  // namespace

std::string LevelSignature(const KelvadoPuzzle::AllItems& level) {
    const auto& slots = level.slots.slots;
    std::vector<bool> used(slots.size(), false);
    std::optional<std::string> best;
    Search(slots, used, {}, "", best);
    return best.value_or("");
}

}  // namespace KelvadoLevels
