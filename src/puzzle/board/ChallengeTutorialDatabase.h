#pragma once
// The challenge introductions: which new kind of level (hidden blocks, locked boxes) is
// introduced at which level, with the intro popup's texts. Designer data, read from
// "Data/ChallengeTutorialDatabase" at start-up and held by the game manager.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace KelvadoPuzzle {

enum class ChallengeType : int { InvisibleBlock = 0, LockedBlock = 1 };

constexpr const char* ToString(ChallengeType type) {
    return type == ChallengeType::InvisibleBlock ? "InvisibleBlock" : "LockedBlock";
}

struct ChallengeTutorialData {
    ChallengeType challengeType = ChallengeType::InvisibleBlock;
    std::string title;
    std::string description;
    int unlockLevel = 1;
};

struct ChallengeTutorialDatabase {
    std::vector<ChallengeTutorialData> data;

    // The first entry, in list order, introduced at `level`.
    const ChallengeTutorialData* FirstAt(int level) const;

    // Entries with a "challengeType" by enumerator name; an unknown name or a repeated type
    // is refused (each introduction finishes once, so a second entry could never show).
    static engine::Result<ChallengeTutorialDatabase> Parse(std::string_view text);
    // The packaged asset, or an empty database when it is missing or unreadable (logged).
    static ChallengeTutorialDatabase LoadDefault();
};

}  // namespace KelvadoPuzzle
