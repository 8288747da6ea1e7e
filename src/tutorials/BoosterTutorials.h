#pragma once
// The booster tutorials: the first time an unlocked booster is available at a level start, an
// arrow points at its bar button and the player selects and uses it once for free. One
// notification at a time runs; the others queue until it has finished. A booster unlocked by a
// grant finishes its tutorial without showing it.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "src/progression/save/BoosterType.h"
#include "src/tutorials/BaseTutorial.h"

namespace KelvadoPuzzle {

class BoosterUIBehavior;

class BoosterTutorial : public BaseTutorial {
public:
    static constexpr float NextTutorialDelay = 0.25f;

    engine::Color textHighlightColor{0, 0, 1, 1};
    std::string firstMessage;
    engine::Ref<BoosterUIBehavior> boosterPanel;

    // The message with its {0} filled with the highlight colour, "#RRGGBB".
    std::string FormattedMessage() const;
    static std::string ColorTag(engine::Color color);

    void Init() override;
    void StartTutorial() override;
    void FinishTutorial() override;
    void OnBoosterUnlocked(BoosterType type);
    void HighlightBooster();
    void OnSelectStateChanged(bool selected);
    void OnBoosterUsed(BoosterType type);
    void OnPurchaseBooster(BoosterType type);
    // Whether the tutorial can run now: its button is shown, the stock is above 0 (a tap at
    // zero stock opens the purchase popup, which cannot close while a tutorial runs), and the
    // booster's own condition.
    bool CanStart() const;

protected:
    BoosterTutorial(TutorialID id, BoosterType type, std::string message);
    virtual bool ExtraStartCondition() const { return true; }

private:
    static engine::Routine WaitAndStartNextTutorial(engine::Ref<BoosterTutorial> self);

    BoosterType BOOSTER_TYPE;
    bool _running = false;
    engine::ScopedConnection _unlocked, _purchase, _selectState, _used;
};

class UndoTutorial : public BoosterTutorial {
public:
    UndoTutorial() : BoosterTutorial(TutorialID::Undo, BoosterType::Undo, "Tap on <color={0}>UNDO</color> to select it!") {}

protected:
    // Something to take back: a move recorded in the history.
    bool ExtraStartCondition() const override;
};

class ShuffleTutorial : public BoosterTutorial {
public:
    ShuffleTutorial()
        : BoosterTutorial(TutorialID::Shuffle, BoosterType::Shuffle, "Tap on <color={0}>SHUFFLE</color> to select it!") {}
};

class RecolorTutorial : public BoosterTutorial {
public:
    RecolorTutorial()
        : BoosterTutorial(TutorialID::Recolor, BoosterType::Recolor, "Tap on <color={0}>RECOLOR</color> to select it!") {}
};

// The add-box booster has no bar button, so its tutorial waits (unfinished) for a level with
// a shown button, which today never comes.
class AddBoxTutorial : public BoosterTutorial {
public:
    AddBoxTutorial()
        : BoosterTutorial(TutorialID::AddBox, BoosterType::AddBox, "Tap on <color={0}>ADDBOX</color> to select it!") {}
};

}  // namespace KelvadoPuzzle
