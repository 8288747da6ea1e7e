/*
 * Runs one booster's tutorial from unlock to first use. Init() listens for unlocks and purchases;
 * an unlock of this booster either waits in the controller's shared queue or, if CanStart()
 * agrees, pauses the board and highlights the bar button. Selecting the button clears the overlay
 * and starts listening for the use. That use tops the stock back up, writes the record and, after
 * a short delay, hands the next queued booster to the booster controller.
 */
#include "src/tutorials/BoosterTutorials.h"

#include <algorithm>
#include <cstdio>

#include "src/boosters/BoosterController.h"
#include "src/boosters/ui/BoosterUIController.h"
#include "src/progression/save/CloudSaveSink.h"
#include "src/puzzle/board/GameManager.h"
#include "src/puzzle/undo/UndoManager.h"
#include "src/tutorials/TutorialController.h"
#include "src/tutorials/TutorialOverlayPopup.h"

namespace KelvadoPuzzle {
namespace {

// Gives null when there is no bar or it is of another class, so callers check the result before
// using it.
BoosterUIBehavior* BarButton(BoosterType type) {
    auto* bar = dynamic_cast<BoosterUIController*>(BoosterController::BoosterUIController.Get());
    return bar ? bar->GetPanel(type) : nullptr;
}

int Channel(float value) { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

}  // namespace

BoosterTutorial::BoosterTutorial(TutorialID id, BoosterType type, std::string message)
    : firstMessage(std::move(message)), BOOSTER_TYPE(type) {
    tutorialId = id;
}

std::string BoosterTutorial::ColorTag(engine::Color color) {
    // Exactly fits the hash, six hex digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
    return text;
}

std::string BoosterTutorial::FormattedMessage() const {
    std::string message = firstMessage;
    // Only the first placeholder is replaced, and 3 is its length; with the default blue it
    // becomes #0000FF. A message without one comes back unchanged.
    if (std::size_t at = message.find("{0}"); at != std::string::npos) message.replace(at, 3, ColorTag(textHighlightColor));
    return message;
}

void BoosterTutorial::Init() {
    // OnEnable() calls this on every enable, so the flag keeps the existing subscriptions until
    // Unload() clears it. A finished tutorial counts as initialised but subscribes to nothing.
    if (isInitialised) return;
    isInitialised = true;
    if (IsFinished()) return;
    engine::Ref<BoosterTutorial> self(this);
    _unlocked = BoosterController::Unlocked.Subscribe(*this, [self](BoosterType type) {
        if (self) self->OnBoosterUnlocked(type);
    });
    _purchase = BoosterController::OnPurchaseBooster.Subscribe(*this, [self](BoosterType type) {
        if (self) self->OnPurchaseBooster(type);
    });
}

bool BoosterTutorial::CanStart() const {
    std::shared_ptr<BoosterSettings> settings = BoosterController::GetBoosterSettings(BOOSTER_TYPE);
    BoosterUIBehavior* button = BarButton(BOOSTER_TYPE);
    bool shown = button && button->IsActive() && !button->IsLocked() && button->gameObject().activeInHierarchy();
    // The settings are tested before Save() is read, since either lookup may have come back null.
    return settings && settings->Save() > 0 && shown && ExtraStartCondition();
}

void BoosterTutorial::OnBoosterUnlocked(BoosterType type) {
    if (type != BOOSTER_TYPE) return;
    if (TutorialController::TutorialActive()) {
        // Queued without checking CanStart(), because the stock and the button may have changed by
        // the time its turn comes.
        TutorialController::TutorialQueue.push_back(type);
        return;
    }
    // Otherwise the next level start notifies again.
    if (CanStart()) StartTutorial();
}

void BoosterTutorial::StartTutorial() {
    boosterPanel = BarButton(BOOSTER_TYPE);
    BoosterUIBehavior* panel = boosterPanel.Get();
    if (!panel) return;  // nothing to point at: the board stays playable
    // Paused only once a button is known to exist, so the early return above leaves the game mode
    // as it was.
    GameManager::SetGameMode(GameMode::Pause);
    panel->Redraw();
    if (BoosterBehavior* behavior = panel->Behavior()) {
        engine::Ref<BoosterTutorial> self(this);
        _selectState = behavior->SelectStateChanged.Subscribe(*this, [self](bool selected) {
            if (self) self->OnSelectStateChanged(selected);
        });
    }
    HighlightBooster();
}

void BoosterTutorial::HighlightBooster() {
    BoosterUIBehavior* panel = boosterPanel.Get();
    if (!panel) return;
    panel->SetTutorialOrder();
    // The arrow points at the whole button: the free tag sits on its lower edge.
    if (TutorialOverlayPopup* overlay = TutorialController::Overlay())
        overlay->ActiveBoosterTutorial(panel->transform(), FormattedMessage());
    // Marks this tutorial as the one that told the controller it started, which FinishTutorial()
    // relies on.
    _running = true;
    TutorialController::StartTutorial();
}

void BoosterTutorial::OnSelectStateChanged(bool selected) {
    if (!selected) return;
    if (TutorialOverlayPopup* overlay = TutorialController::Overlay()) overlay->ResetAllObjects();
    engine::Ref<BoosterTutorial> self(this);
    // Subscribed on selection rather than at the start, so only a use that follows a selection can
    // complete the tutorial. Selecting again replaces the connection.
    _used = BoosterController::Used.Subscribe(*this, [self](BoosterType type) {
        if (self) self->OnBoosterUsed(type);
    });
}

void BoosterTutorial::OnBoosterUsed(BoosterType type) {
    if (type != BOOSTER_TYPE) return;
    // The use was charged; the tutorial's use is free, up to the amount a claim gives.
    if (std::shared_ptr<BoosterSettings> settings = BoosterController::GetBoosterSettings(type)) {
        // With a claim amount of 3, a stock of 2 left after the use goes back to 3, while a stock
        // of 5 stays 5 and nothing is saved or marked dirty.
        int restored = std::max(settings->Save(), settings->noOfClaim);
        if (restored != settings->Save()) {
            settings->SetSave(restored);
            MarkCloudSaveDirty("booster_changed");
        }
    }
    _selectState.Disconnect();
    _used.Disconnect();
    FinishTutorial();
    // Started after FinishTutorial(), so this tutorial has already been reported finished when the
    // next one is tried.
    StartCoroutine(WaitAndStartNextTutorial(engine::Ref<BoosterTutorial>(this)));
}

// Static with a weak handle, because the component may be gone when the delay ends. One entry is
// taken per run; the rest wait for the next tutorial's own use.
engine::Routine BoosterTutorial::WaitAndStartNextTutorial(engine::Ref<BoosterTutorial> self) {
    co_await engine::WaitForSeconds(NextTutorialDelay);
    if (!self) co_return;
    auto& queue = TutorialController::TutorialQueue;
    if (queue.empty()) co_return;
    BoosterType next = queue.front();
    queue.pop_front();
    if (BoosterController* controller = BoosterController::Instance.Get()) controller->ShowTutorials(next);
}

void BoosterTutorial::OnPurchaseBooster(BoosterType type) {
    if (type == BOOSTER_TYPE) FinishTutorial();
}

// Reached from a use or from a purchase event; the record is written in both cases, even if
// nothing was ever shown.
void BoosterTutorial::FinishTutorial() {
    _unlocked.Disconnect();
    _purchase.Disconnect();
    // A grant finishing a tutorial that never showed leaves a running one's state alone.
    if (_running) TutorialController::FinishTutorial();
    _running = false;
    WriteRecord();
}

bool UndoTutorial::ExtraStartCondition() const { return UndoManager::MoveCount() > 0; }

}  // namespace KelvadoPuzzle
