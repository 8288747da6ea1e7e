#pragma once
// The tutorials. Their enumerator names are part of saved keys ("TUTORIAL_FirstLevel"), so
// they are spelled out here rather than derived from the numbers.

#include <array>

namespace KelvadoPuzzle {

enum class TutorialID : int {
    None = 0,
    FirstLevel = 1,
    SecondLevel = 2,
    Shuffle = 3,
    Recolor = 4,
    Undo = 5,
    AddBox = 6,
    InvisibleBlock = 7,
    LockBlock = 8,
};

inline constexpr std::array<TutorialID, 9> kAllTutorialIDs = {
    TutorialID::None,   TutorialID::FirstLevel, TutorialID::SecondLevel,    TutorialID::Shuffle,  TutorialID::Recolor,
    TutorialID::Undo,   TutorialID::AddBox,     TutorialID::InvisibleBlock, TutorialID::LockBlock};

// The enumerator's name; "" for a value that is not a tutorial.
constexpr const char* ToString(TutorialID id) {
    switch (id) {
        case TutorialID::None: return "None";
        case TutorialID::FirstLevel: return "FirstLevel";
        case TutorialID::SecondLevel: return "SecondLevel";
        case TutorialID::Shuffle: return "Shuffle";
        case TutorialID::Recolor: return "Recolor";
        case TutorialID::Undo: return "Undo";
        case TutorialID::AddBox: return "AddBox";
        case TutorialID::InvisibleBlock: return "InvisibleBlock";
        case TutorialID::LockBlock: return "LockBlock";
    }
    return "";
}

}  // namespace KelvadoPuzzle
