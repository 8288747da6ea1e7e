#include "tools/levels/core/SearchState.h"

#include <algorithm>
#include <cassert>

#include "src/puzzle/rules/BlockColorRules.h"

namespace KelvadoLevels {
namespace {

void PutByte(std::string& out, int value) { out.push_back(static_cast<char>(static_cast<std::uint8_t>(value))); }
int GetByte(std::string_view in, std::size_t& at) { return static_cast<std::uint8_t>(in[at++]); }
void PutShort(std::string& out, int value) {
    PutByte(out, value & 0xff);
    PutByte(out, (value >> 8) & 0xff);
}
int GetShort(std::string_view in, std::size_t& at) {
    int low = GetByte(in, at);
    return low | (GetByte(in, at) << 8);
}
// Counts and scores are packed as small non-negative numbers.
int Clamp(int value, int high) { return std::clamp(value, 0, high); }

}  // namespace

StateCodec::StateCodec(const BoardState& start) {
    for (const auto& box : start.boxes) {
        BoxShape shape;
        shape.blockLimit = box.blockLimit;
        for (const auto& objective : box.lockedObjectives) shape.objectiveColors.push_back(objective.objective);
        std::string prefix;
        PutByte(prefix, shape.blockLimit);
        PutByte(prefix, static_cast<int>(shape.objectiveColors.size()));
        for (int color : shape.objectiveColors) PutByte(prefix, color + 1);
        _shapes.push_back(std::move(shape));
        _staticPrefix.push_back(std::move(prefix));
    }
    for (const auto& entry : start.colorIndexWithCount) _listedColors.push_back(entry.objective);
}

std::string StateCodec::Unsupported(const BoardState& board) {
    if (board.boxes.size() > 250) return "more than 250 boxes";
    for (const auto& box : board.boxes) {
        if (box.blockLimit < 0 || box.blockLimit > kMaxCapacity) return "box capacity outside 0.." + std::to_string(kMaxCapacity);
        if (box.lockedObjectives.size() > 250) return "more than 250 lock objectives on a box";
        for (int color : box.blockColorsIndex) {
            if (color < 0 || color > kMaxColor) return "colour index outside 0.." + std::to_string(kMaxColor);
        }
        for (const auto& objective : box.lockedObjectives) {
            if (objective.objective < -1 || objective.objective > kMaxColor) return "lock objective colour out of range";
        }
    }
    return {};
}

std::string StateCodec::Encode(const BoardState& board) const {
    std::string code;
    code.reserve(4 + board.boxes.size() * 8);
    PutShort(code, Clamp(board.counters.blockScore, 0xffff));
    PutByte(code, Clamp(board.counters.lockScore, 0xff));
    for (const auto& box : board.boxes) {
        PutByte(code, box.isLocked ? 1 : 0);
        for (const auto& objective : box.lockedObjectives) PutByte(code, Clamp(objective.count, 0xff));
        PutByte(code, box.NumberOfTotalBlocks());
        for (int color : box.blockColorsIndex) PutByte(code, color + 1);
    }
    return code;
}

void StateCodec::Decode(std::string_view code, int movesScore, BoardState& board) const {
    assert(board.boxes.size() == _shapes.size());
    std::size_t at = 0;
    board.counters.blockScore = GetShort(code, at);
    board.counters.lockScore = GetByte(code, at);
    board.counters.movesScore = movesScore;
    board.winDeclared = false;
    for (auto& entry : board.colorIndexWithCount) entry.count = 0;
    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        auto& box = board.boxes[i];
        box.isLocked = GetByte(code, at) != 0;
        for (auto& objective : box.lockedObjectives) objective.count = GetByte(code, at);
        int n = GetByte(code, at);
        box.blockColorsIndex.resize(static_cast<std::size_t>(n));
        box.hiddenBlocks.assign(static_cast<std::size_t>(n), 0);
        for (int k = 0; k < n; ++k) {
            int color = GetByte(code, at) - 1;
            box.blockColorsIndex[static_cast<std::size_t>(k)] = color;
            auto it = std::lower_bound(_listedColors.begin(), _listedColors.end(), color);
            if (it != _listedColors.end() && *it == color) board.colorIndexWithCount[static_cast<std::size_t>(it - _listedColors.begin())].count += 1;
        }
        KelvadoPuzzle::FindNumberOfTopLayers(box);
    }
}

std::string StateCodec::CanonicalKey(std::string_view code) const {
    std::size_t at = 3;
    std::vector<std::string> chunks;
    chunks.reserve(_shapes.size());
    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        std::size_t begin = at;
        at += 1 + _shapes[i].objectiveColors.size();
        int n = static_cast<std::uint8_t>(code[at]);
        at += 1 + static_cast<std::size_t>(n);
        std::string chunk = _staticPrefix[i];
        chunk.append(code.substr(begin, at - begin));
        chunks.push_back(std::move(chunk));
    }
    std::sort(chunks.begin(), chunks.end());
    std::string key(code.substr(0, 3));
    for (const auto& chunk : chunks) {
        PutByte(key, static_cast<int>(chunk.size()));
        key += chunk;
    }
    return key;
}

int CountRuns(const BoardState& board) {
    int runs = 0;
    for (const auto& box : board.boxes) {
        const auto& colors = box.blockColorsIndex;
        for (std::size_t k = 0; k < colors.size(); ++k) {
            if (k == 0 || colors[k] != colors[k - 1]) ++runs;
        }
    }
    return runs;
}

}  // namespace KelvadoLevels
