/*
 * Computes a graphic's tint and mesh when they are asked for, with no per-frame update. A fade is
 * stored as two colours, a start time and a duration, and tintColor() evaluates it against the
 * clock. mesh() rebuilds its quads only if they are marked dirty or the rectangle differs from the
 * one they were built for.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiParts.h"

namespace engine {

Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = PartsOf(t->gameObject()).canvas; c && c->enabled()) return c;
    return nullptr;
}

double Graphic::Now() const {
    App* a = App::TryCurrent();
    return a ? a->time().unscaledTime() : 0.0;
}

// A fade from 1 to 0 over 0.2 seconds reads 0.75 after 0.05 seconds, as t is 0.25.
Color Graphic::tintColor() const {
    if (_tintDuration <= 0) return _tintTo;
    float t = static_cast<float>((Now() - _tintStart) / _tintDuration);
    if (t >= 1) return _tintTo;
    return Color::Lerp(_tintFrom, _tintTo, std::max(t, 0.0f));
}

void Graphic::CrossFadeColor(Color target, float duration, bool useAlpha) {
    Color current = tintColor();
    if (!useAlpha) target.a = current.a;
    if (target == _tintTo && (duration <= 0 || current == target)) {
        if (duration <= 0) _tintDuration = 0;
        return;
    }
    // Starting from the blended value keeps the colour from jumping when a fade interrupts
    // another.
    _tintFrom = current;
    _tintTo = target;
    _tintStart = Now();
    _tintDuration = duration;
}

Color Graphic::drawColor() const {
    Color t = tintColor();
    return {_color.r * t.r, _color.g * t.g, _color.b * t.b, _color.a * t.a};
}

const std::vector<UiMeshQuad>& Graphic::mesh() {
    OnBeforeMesh();
    // A size change while disabled sent no notification.
    if (RectTransform* rt = rectTransform(); rt && !(rt->rect() == _meshRect)) _meshDirty = true;
    if (_meshDirty) {
        if (RectTransform* rt = rectTransform()) _meshRect = rt->rect();
        _mesh.clear();
        OnPopulateMesh(_mesh);
        _meshDirty = false;
        ++_meshRebuilds;
    }
    return _mesh;
}

void Graphic::OnPopulateMesh(std::vector<UiMeshQuad>& quads) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    UiMeshQuad q;
    q.rect = rt->rect();
    quads.push_back(q);
}

}  // namespace engine
