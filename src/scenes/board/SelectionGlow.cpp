/*
 * Each late update eases one strength value towards 1 or 0 and writes it into the alpha of the rim
 * and the glow.
 */
#include "src/scenes/board/SelectionGlow.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "src/puzzle/board/ActionController.h"
#include "src/puzzle/board/BlockController.h"

namespace KelvadoPuzzle {

bool SelectionGlow::IsSelected() {
    // The lookup repeats until an ActionController is found; until then nothing counts as
    // selected.
    if (!_input) {
        if (engine::GameObject* input = engine::GameObject::Find("BoardInput")) _input = input->GetComponent<ActionController>();
    }
    return _input && _input->FirstBlock && _input->FirstBlock.Get() == GetComponent<BlockController>();
}

void SelectionGlow::LateUpdate() {
    const float target = IsSelected() ? 1.0f : 0.0f;
    if (_strength == target) return;
    const float step = app().time().unscaledDeltaTime() / FadeSeconds;
    // Clamping lands exactly on the target, which the equality test above relies on; a 0.03 s
    // frame moves the strength by 0.2.
    _strength = target > _strength ? std::min(target, _strength + step) : std::max(target, _strength - step);
    auto* body = GetComponent<engine::SpriteRenderer>();
    if (rim) {
        if (body) rim->SetSize(body->size());
        rim->SetColor(rim->color().WithAlpha(_strength));
    }
    if (glow) {
        if (body) glow->transform().SetLocalPosition({0, body->size().y * 0.5f - 0.6f, 0.05f});
        glow->SetColor(glow->color().WithAlpha(0.55f * _strength));
    }
}

}  // namespace KelvadoPuzzle
