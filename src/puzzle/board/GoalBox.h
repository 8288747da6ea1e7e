#pragma once
// One objective of a locked box: the colour to clear (drawn as that colour's block), the count
// still to clear, and the tick shown once it reaches 0.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/world/SpriteRenderer.h"
#include "src/puzzle/board/BoardText.h"
#include "src/puzzle/rules/TotalObjective.h"

namespace KelvadoPuzzle {

class GoalBox : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> goalSprite;
    // The colour's mark over the chip, shown while colour symbols are on.
    engine::Ref<engine::SpriteRenderer> symbolSprite;
    engine::Ref<BoardText> goalText;
    engine::Ref<engine::GameObject> checkImage;

    int Index() const { return index; }
    void SetData(const TotalObjective& obj);
    // Counts the shown number down to newCount over 0.3 s; at 0 the tick plays, then onCheckComplete.
    void UpdateCount(int newCount, std::function<void()> onCheckComplete);
    void PlayCheckAnimation(std::function<void()> onComplete);
    void UpdateRecolorObjective(int newIndex);

private:
    void ShowColor(int colorIndex);

    int index = 0;
};

}  // namespace KelvadoPuzzle
