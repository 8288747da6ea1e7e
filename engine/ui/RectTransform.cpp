/*
 * Keeps an element's rectangle and local position in step with its anchors, pivot, anchored
 * position and size delta. The setters store values and end in Apply(), which derives the
 * rectangle from the parent's, passes a change on to the children and then notifies the
 * behaviours. OnLocalChanged() works the other way, turning a direct move back into an anchored
 * position, and `_applying` keeps the two from feeding each other.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiParts.h"

namespace engine {

RectTransform::RectTransform() : _parts(std::make_unique<UiParts>()) {}
RectTransform::~RectTransform() = default;

Rect RectTransform::ParentRect() const {
    if (auto* p = From(parent())) return p->_rect;
    return {};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    Vec2 lo{pr.x + pr.width * _anchorMin.x, pr.y + pr.height * _anchorMin.y};
    Vec2 hi{pr.x + pr.width * _anchorMax.x, pr.y + pr.height * _anchorMax.y};
    return {lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y};
}

void RectTransform::Apply() {
    Rect pr = ParentRect();
    // Size delta is added to the span between the anchors: anchors 0 and 1 in a parent 200 wide
    // with a delta of -20 give 180. When the anchors coincide, it is the size itself.
    Vec2 size{(_anchorMax.x - _anchorMin.x) * pr.width + _sizeDelta.x,
              (_anchorMax.y - _anchorMin.y) * pr.height + _sizeDelta.y};
    // The rectangle is in the element's own space with the pivot at the origin, so width 180 and
    // pivot 0.5 start at x -90.
    Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    Vec2 ref = AnchorReference(pr);
    Vec3 oldLocal = localPosition();
    Vec3 newLocal{ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, oldLocal.z};

    bool rectChanged = !(r == _rect);
    bool moved = !(newLocal == oldLocal);
    // Must be stored before the children's Apply(), which reads it through ParentRect().
    _rect = r;
    if (moved) {
        _applying = true;
        SetLocalPosition(newLocal);
        _applying = false;
    }
    if (!rectChanged && !moved) return;
    ++_version;
    // A pure move stops here, since children are laid out from this rectangle, which is relative
    // to the pivot and has not changed.
    if (!rectChanged) return;
    // Children are updated before the notification, so callbacks find the subtree already laid
    // out.
    for (Transform* child : children())
        if (auto* rt = From(child)) rt->Apply();
    NotifyDimensionsChanged();
}

void RectTransform::NotifyDimensionsChanged() {
    // The list is copied, so a callback that changes the original does not upset the loop.
    auto behaviours = PartsOf(gameObject()).behaviours;
    for (UIBehaviour* b : behaviours)
        if (b->isActiveAndEnabled()) b->OnRectTransformDimensionsChange();
}

void RectTransform::NotifyParentChildrenChanged() {
    Transform* p = parent();
    if (!p) return;
    auto behaviours = PartsOf(p->gameObject()).behaviours;
    for (UIBehaviour* b : behaviours)
        if (b->isActiveAndEnabled()) b->OnTransformChildrenChanged();
}

void RectTransform::OnLocalChanged() {
    if (_applying) return;
    // Someone moved the element directly (world position, sibling order, re-parenting): the
    // anchored position follows the new local position.
    Vec2 ref = AnchorReference(ParentRect());
    Vec3 local = localPosition();
    // With the reference at (50, 0), a move to local (80, 10) gives an anchored position of (30,
    // 10).
    Vec2 anchored{local.x - ref.x, local.y - ref.y};
    if (!(anchored == _anchoredPosition)) {
        _anchoredPosition = anchored;
        ++_version;
    }
    if (parent()) {
        int index = GetSiblingIndex();
        // Comparing with the remembered index means the parent hears about real order changes, not
        // about each move.
        if (index != _siblingIndex) {
            _siblingIndex = index;
            NotifyParentChildrenChanged();
        }
    }
}

void RectTransform::OnParentChanged() {
    // Re-parenting keeps the anchored values (the local layout); the local position follows the
    // new parent's rectangle.
    Apply();
    // Refreshed before the callbacks, so a later local change does not report the same index
    // again.
    _siblingIndex = parent() ? GetSiblingIndex() : -1;
    auto behaviours = PartsOf(gameObject()).behaviours;
    for (UIBehaviour* b : behaviours)
        if (b->isActiveAndEnabled()) b->OnTransformParentChanged();
    NotifyParentChildrenChanged();
}

void RectTransform::OnEnable() {
    Apply();
    NotifyParentChildrenChanged();
}

void RectTransform::OnDisable() { NotifyParentChildrenChanged(); }

void RectTransform::SetAnchorMin(Vec2 v) {
    _anchorMin = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    _anchorMax = v;
    Apply();
}

// Sets both anchors with one Apply(), so children and callbacks never see the size that one new
// and one old anchor would give.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    _pivot = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    _anchoredPosition = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    _sizeDelta = v;
    Apply();
}

void RectTransform::Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    Apply();
}

// The lower-left corner measured from the lower-left anchor; offsetMax() does the same for the
// upper-right pair.
Vec2 RectTransform::offsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x), _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
}

// Inverse of the two getters: min (10, 10) and max (-10, -20) with pivot 0.5 give size delta (-20,
// -30) and anchored position (0, -5).
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    _sizeDelta = max - min;
    _anchoredPosition = {min.x + _sizeDelta.x * _pivot.x, min.y + _sizeDelta.y * _pivot.y};
    Apply();
}

// The opposite offset is read before anything changes, so that edge stays in place.
void RectTransform::SetOffsetMin(Vec2 v) { SetOffsets(v, offsetMax()); }
void RectTransform::SetOffsetMax(Vec2 v) { SetOffsets(offsetMin(), v); }

void RectTransform::Stretch() {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    SetOffsets({0, 0}, {0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect pr = ParentRect();
    float parentSize = i == 0 ? pr.width : pr.height;
    float anchorSpan = i == 0 ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y;
    Vec2 d = _sizeDelta;
    (i == 0 ? d.x : d.y) = size - parentSize * anchorSpan;
    SetSizeDelta(d);
}

// Puts both anchors of one axis on the chosen edge, so the size no longer follows the parent; the
// other axis is untouched. For Right, inset 10, size 100 and pivot 0.5, the position is -60, which
// leaves the right side 10 inside the edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.0f : 0.0f;
    if (horizontal) {
        _anchorMin.x = _anchorMax.x = anchor;
        _sizeDelta.x = size;
        _anchoredPosition.x = far ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    } else {
        _anchorMin.y = _anchorMax.y = anchor;
        _sizeDelta.y = size;
        _anchoredPosition.y = far ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    }
    Apply();
}

// The order is lower-left, upper-left, upper-right, lower-right in local space, and rotation
// carries over to the points.
std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Mat4 m = localToWorldMatrix();
    return {m.MultiplyPoint({_rect.xMin(), _rect.yMin(), 0}), m.MultiplyPoint({_rect.xMin(), _rect.yMax(), 0}),
            m.MultiplyPoint({_rect.xMax(), _rect.yMax(), 0}), m.MultiplyPoint({_rect.xMax(), _rect.yMin(), 0})};
}

}  // namespace engine
