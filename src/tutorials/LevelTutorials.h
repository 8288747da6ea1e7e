/*
 * Declares three kinds of level tutorial on the common base, each holding its event connections as
 * members so that replacing or disconnecting one ends the old subscription. The first two do
 * nothing in Init() but mark themselves initialised and need StartTutorial() to be called from
 * outside. The challenge tutorials subscribe in Init() and start themselves when their challenge
 * is announced.
 */
#pragma once
// The tutorials tied to levels: the guided first level (only the right box takes taps at each
// scripted step), the move hints of the second level, and the introductions of hidden blocks
// and locked boxes announced by the game manager's level-start check.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "src/puzzle/board/ChallengeTutorialDatabase.h"
#include "src/tutorials/BaseTutorial.h"

namespace KelvadoPuzzle {

class BlockController;

class FirstLevelTutorial : public BaseTutorial {
public:
    std::string firstMessage = "Tap to Select!";
    std::string secondMessage = "Tap to Move!";
    std::string thirdMessage = "Clear all cubes to win!";
    engine::Color textHighlightColor{0, 0, 1, 1};
    // The source and target of the current step, not fixed boxes: both are reassigned when the
    // first move is done.
    engine::Ref<BlockController> firstBlock, secondBlock;
    // Moves made on the current board, 0 to 2; reset on every load.
    int count = 0;

    FirstLevelTutorial() { tutorialId = TutorialID::FirstLevel; }
    void Init() override { isInitialised = true; }
    void StartTutorial() override;
    void FinishTutorial() override;
    void OnLevelLoaded();
    void OnBlockSelected();
    void OnBlockDeselected();
    void OnBlockTransfer();
    void OnLevelComplete();

private:
    void HighlightFirstBox();
    void HighlightSecondsBox();
    void ShowThirdMessage();
    void WatchFirstBlock();
    void UnwatchBlock();
    void EnableOnlyThisBlock(BlockController* box);
    static void EnableAllBlock();

    // The first two last from start to level completion; the other three follow the current source
    // box and are renewed at each step.
    engine::ScopedConnection _levelLoaded, _levelComplete, _selected, _deselected, _transfer;
};

class SecondLevelTutorial : public BaseTutorial {
public:
    bool tutorialStarted = false;

    SecondLevelTutorial() { tutorialId = TutorialID::SecondLevel; }
    void Init() override { isInitialised = true; }
    void StartTutorial() override;
    // Writes the record only; unlike the other tutorials here, it does not notify the tutorial
    // controller.
    void FinishTutorial() override { WriteRecord(); }
    void OnLevelLoaded();
    void OnBlockSelected(BlockController& selected);
    void OnLevelComplete();
    static void HideAllIcons();

private:
    engine::ScopedConnection _levelLoaded, _levelComplete;
    // One connection per entry, so clearing the vector drops them all.
    std::vector<engine::ScopedConnection> _boxHandlers;
};

// An introduction shown once, when the level-start check announces its challenge.
class ChallengeTutorial : public BaseTutorial {
public:
    // Copied from the announcement, because the popup may open only later, when the level has
    // loaded.
    ChallengeTutorialData data;

    void Init() override;
    void StartTutorial() override;
    void FinishTutorial() override;
    void OnChallengeUnlocked(const ChallengeTutorialData& entry);
    void TutorialComplete();

protected:
    // The id selects the saved record and the type filters announcements, so a subclass must pass
    // a matching pair.
    ChallengeTutorial(TutorialID id, ChallengeType type) : _challengeType(type) { tutorialId = id; }

private:
    void ShowIntroPopup();

    ChallengeType _challengeType;
    engine::ScopedConnection _unlocked, _shown, _levelLoaded;
};

class InvisibleBlockTutorial : public ChallengeTutorial {
public:
    static constexpr ChallengeType CHALLENGE_TYPE = ChallengeType::InvisibleBlock;
    InvisibleBlockTutorial() : ChallengeTutorial(TutorialID::InvisibleBlock, CHALLENGE_TYPE) {}
};

class LockedBlockTutorial : public ChallengeTutorial {
public:
    static constexpr ChallengeType CHALLENGE_TYPE = ChallengeType::LockedBlock;
    LockedBlockTutorial() : ChallengeTutorial(TutorialID::LockBlock, CHALLENGE_TYPE) {}
};

}  // namespace KelvadoPuzzle
