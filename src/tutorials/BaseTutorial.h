#pragma once
// The tutorial contract and the base every tutorial component derives from. A tutorial is
// finished once its record "TUTORIAL_<id name>" holds 1 in the preference store; the record is
// written once and never undone. The component registers itself with the tutorial controller
// while it is enabled and initialises itself each time it is enabled.

#include "engine/core/Component.h"
#include "src/progression/save/TutorialID.h"

namespace KelvadoPuzzle {

class ITutorial {
public:
    static constexpr const char* SAVE_IDENTIFIER = "TUTORIAL_{0}";

    virtual ~ITutorial() = default;
    virtual TutorialID GetTutorialID() const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsInitialised() const = 0;
    virtual void Init() = 0;
    virtual void Unload() = 0;
    virtual void StartTutorial() = 0;
};

class BaseTutorial : public engine::Component, public ITutorial {
public:
    TutorialID tutorialId = TutorialID::None;

    TutorialID GetTutorialID() const final { return tutorialId; }
    bool IsInitialised() const final { return isInitialised; }
    bool IsFinished() const override;
    void Unload() override { isInitialised = false; }
    virtual void FinishTutorial() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Writes the completion record unless it is written already.
    void WriteRecord() const;

    bool isInitialised = false;
};

}  // namespace KelvadoPuzzle
