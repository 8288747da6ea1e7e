#pragma once
// The four boosters. Their enumerator names are part of saved keys ("Booster_Shuffle") and of
// messages, so they are spelled out here rather than derived from the numbers.

#include <array>

namespace KelvadoPuzzle {

enum class BoosterType : int { Shuffle = 0, Recolor = 1, Undo = 2, AddBox = 3 };

inline constexpr std::array<BoosterType, 4> kAllBoosterTypes = {BoosterType::Shuffle, BoosterType::Recolor,
                                                               BoosterType::Undo, BoosterType::AddBox};

// The enumerator's name; "" for a value that is not a booster.
constexpr const char* ToString(BoosterType type) {
    switch (type) {
        case BoosterType::Shuffle: return "Shuffle";
        case BoosterType::Recolor: return "Recolor";
        case BoosterType::Undo: return "Undo";
        case BoosterType::AddBox: return "AddBox";
    }
    return "";
}

}  // namespace KelvadoPuzzle
