#include "src/tutorials/ChallengeIntroPopup.h"

#include "src/puzzle/board/GameManager.h"

namespace KelvadoPuzzle {

void ChallengeIntroPopup::Init() {
    if (onBackButton) onBackButton->onClick.SetListener("ChallengeIntro.Back", [this] { OnBackground(); });
}

void ChallengeIntroPopup::SetData(ChallengeTutorialData data) {
    if (invisibleObject) invisibleObject->SetActive(false);
    if (lockObject) lockObject->SetActive(false);
    if (title) title->SetText(data.title);
    if (description) description->SetText(data.description);
    engine::GameObject* illustration =
        data.challengeType == ChallengeType::LockedBlock ? lockObject.Get() : invisibleObject.Get();
    if (illustration) illustration->SetActive(true);
}

void ChallengeIntroPopup::OnBackground() {
    // Closing by the back event is ignored while the tutorial runs, so the tutorial must hear
    // of the close first: it finishes and lets the back event through.
    GameManager::onChallangeShown.Raise();
    BackgroundClick();
}

}  // namespace KelvadoPuzzle
