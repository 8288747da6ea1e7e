#pragma once
// The two popup motions the level flow pages share: a scale pop (in: 1.02x over 0.4 s with an
// out-back ease; out: 0.01 s) and a slide from above the screen (in: down to the authored
// place; out: down below the screen, in-back ease).

#include <functional>

#include "engine/ui/RectTransform.h"

namespace KelvadoPuzzle::PageAnimations {

void ScaleIn(engine::Transform& target, float duration = 0.4f);
void ScaleOut(engine::Transform& target, std::function<void()> onComplete, float duration = 0.01f);
void SlideIn(engine::RectTransform& target, float duration);
void SlideOut(engine::RectTransform& target, float duration, std::function<void()> onComplete);
void Kill(engine::Transform& target);

}  // namespace KelvadoPuzzle::PageAnimations
