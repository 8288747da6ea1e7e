#pragma once
// The two popup motions the level flow pages share: a scale pop (in: set to 1.02x, settling to
// 1x over 0.4 s with an out-back ease; out: a 0.01 s tween, after which the page hides itself)
// and a slide from above the screen (in: down to the authored place; out: down below the
// screen, in-back ease).

#include <functional>

#include "engine/ui/RectTransform.h"

namespace KelvadoPuzzle::PageAnimations {

void ScaleIn(engine::Transform& target, float duration = 0.4f);
void ScaleOut(engine::Transform& target, std::function<void()> onComplete, float duration = 0.01f);
void SlideIn(engine::RectTransform& target, float duration);
void SlideOut(engine::RectTransform& target, float duration, std::function<void()> onComplete);
void Kill(engine::Transform& target);

}  // namespace KelvadoPuzzle::PageAnimations
