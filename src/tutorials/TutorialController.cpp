/*
 * Keeps the registered tutorials, the active flag and the booster queue in static state that
 * outlives a single controller. Init makes this controller the current one and resets the flag,
 * the queue and the overlay, but leaves the registered tutorials alone. OnDestroy unloads them and
 * empties all of it, unless another controller has taken over.
 */
#include "src/tutorials/TutorialController.h"

#include <algorithm>

#include "src/tutorials/BaseTutorial.h"
#include "src/tutorials/TutorialOverlayPopup.h"

namespace KelvadoPuzzle {
namespace {

auto Find(BaseTutorial& tutorial) {
    auto& list = TutorialController::registeredTutorials;
    return std::find_if(list.begin(), list.end(),
                        [&](const engine::Ref<BaseTutorial>& t) { return t.Get() == &tutorial; });
}

}  // namespace

void TutorialController::Init() {
    Instance = this;
    _tutorialActive = false;
    TutorialQueue.clear();
    if (TutorialOverlay) TutorialOverlay->Init();
}

BaseTutorial* TutorialController::GetTutorial(TutorialID id) {
    // Iterates over a copy, so an Init that registers or removes a tutorial cannot invalidate the
    // loop.
    for (const engine::Ref<BaseTutorial>& ref : std::vector<engine::Ref<BaseTutorial>>(registeredTutorials)) {
        BaseTutorial* tutorial = ref.Get();
        if (!tutorial || tutorial->GetTutorialID() != id) continue;
        if (!tutorial->IsInitialised()) tutorial->Init();
        return tutorial;
    }
    return nullptr;
}

void TutorialController::RegisterTutorial(BaseTutorial& tutorial) {
    // Drop the entries of destroyed tutorials of an earlier scene.
    std::erase_if(registeredTutorials, [](const engine::Ref<BaseTutorial>& t) { return !t; });
    // Registering the same object twice keeps one entry at its first position, which matters
    // because GetTutorial returns the first match.
    if (Find(tutorial) == registeredTutorials.end()) registeredTutorials.emplace_back(&tutorial);
}

void TutorialController::RemoveTutorial(BaseTutorial& tutorial) {
    auto it = Find(tutorial);
    if (it != registeredTutorials.end()) registeredTutorials.erase(it);
}

TutorialOverlayPopup* TutorialController::Overlay() {
    TutorialController* controller = Instance.Get();
    return controller ? controller->TutorialOverlay.Get() : nullptr;
}

void TutorialController::OnDestroy() {
    // A newer game scene's controller owns the registry by now.
    if (Instance && Instance.Identity() != this) return;
    // Unloading may disable tutorials, which remove themselves: walk a copy.
    std::vector<engine::Ref<BaseTutorial>> tutorials;
    // After the swap the registry is empty, so a RemoveTutorial call during Unload finds nothing
    // to erase and the walk stays valid.
    tutorials.swap(registeredTutorials);
    for (const engine::Ref<BaseTutorial>& tutorial : tutorials)
        if (tutorial) tutorial->Unload();
    registeredTutorials.clear();
    Instance.Reset();
    _tutorialActive = false;
    TutorialQueue.clear();
}

}  // namespace KelvadoPuzzle
