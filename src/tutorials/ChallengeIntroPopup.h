#pragma once
// The popup that introduces a new kind of level (hidden blocks, locked boxes): its
// illustration, title and description. It closes only by a tap on its background, which tells
// the waiting challenge tutorial that the introduction was seen.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/puzzle/board/ChallengeTutorialDatabase.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

class ChallengeIntroPopup : public UIPage, public IPageWithData<ChallengeTutorialData> {
public:
    engine::Ref<engine::GameObject> invisibleObject, lockObject;
    engine::Ref<engine::Text> title, description;
    engine::Ref<engine::Button> onBackButton;

    void Init() override;
    void SetData(ChallengeTutorialData data) override;
    void OnBackground() override;
};

}  // namespace KelvadoPuzzle
