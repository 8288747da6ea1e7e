/*
 * Moves a content rectangle inside a viewport by changing its anchored position. Drag and wheel
 * input go through SetContentAnchoredPosition, which clamps by comparing both rectangles in
 * viewport space; the normalised setters compute their shift from the same bounds. Each move
 * records the content's version, so LateUpdate can tell changes made elsewhere from the scroll
 * view's own and correct them. A drag has to start with OnBeginDrag, which stores the reference
 * points that OnDrag measures from.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

float Along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::viewport() const { return _viewport ? _viewport.Get() : rectTransform(); }

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    if (!v) return {};
    Rect r = v->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    RectTransform* c = _content.Get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Mat4 toView = v->worldToLocalMatrix() * c->localToWorldMatrix();
    Rect r = c->rect();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // All four corners are mapped because rotation or negative scale can make any of them the
    // extreme one in viewport space.
    for (Vec3 p : {Vec3{r.xMin(), r.yMin()}, Vec3{r.xMin(), r.yMax()}, Vec3{r.xMax(), r.yMax()}, Vec3{r.xMax(), r.yMin()}}) {
        Vec3 q = toView.MultiplyPoint(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Content smaller than the view counts as view-sized around its pivot, so it rests at the
    // pivot's side instead of drifting.
    Bounds2 view = ViewBounds();
    Vec2 size = hi - lo, pivot = c->pivot();
    Vec2 excess = view.size() - size;
    // A view 100 wide with content 60 wide and pivot 0.5 has an excess of 40: the low edge moves
    // out by 20 and the high edge lands 100 above it.
    if (excess.x > 0) {
        lo.x -= excess.x * pivot.x;
        hi.x = lo.x + view.size().x;
    }
    if (excess.y > 0) {
        lo.y -= excess.y * pivot.y;
        hi.y = lo.y + view.size().y;
    }
    return {lo, hi};
}

// Returns the correction to add after a move by `delta`, without moving anything. It is zero for
// unrestricted movement and on an axis that is switched off.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 view = ViewBounds(), content = ContentBounds();
    content.min = content.min + delta;
    content.max = content.max + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float maxOffset = Along(view.max, axis) - Along(content.max, axis);
        float minOffset = Along(view.min, axis) - Along(content.min, axis);
        float o = 0;
        // With a view of 0 to 100, content moved to 10..210 leaves a gap at the low edge and gets
        // -10; content at -150..50 leaves one at the high edge and gets +50. The small tolerance
        // ignores rounding noise.
        if (minOffset < -0.001f) o = minOffset;
        else if (maxOffset > 0.001f) o = maxOffset;
        (axis == 0 ? offset.x : offset.y) = o;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = _content.Get();
    if (!c) return;
    Vec2 current = c->anchoredPosition();
    // A disabled axis keeps its current value, so its part of the delta is zero.
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    p = p + CalculateOffset(p - current);
    // A move that clamping cancels completely raises no event.
    if (p == current) return;
    c->SetAnchoredPosition(p);
    // Recorded after the move so LateUpdate does not take it for an outside change.
    _contentVersion = c->version();
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

// The share of the hidden length lying below the view: a view of 0 to 100 over content from -150
// to 150 hides 200, and 150 / 200 gives 0.75.
float ScrollRect::verticalNormalizedPosition() {
    Bounds2 view = ViewBounds(), content = ContentBounds();
    float hidden = content.size().y - view.size().y;
    // With nothing hidden there is no fraction to compute, and this also avoids dividing by zero.
    if (hidden <= 0.001f) return view.min.y > content.min.y ? 1.0f : 0.0f;
    return std::clamp((view.min.y - content.min.y) / hidden, 0.0f, 1.0f);
}

float ScrollRect::horizontalNormalizedPosition() {
    Bounds2 view = ViewBounds(), content = ContentBounds();
    float hidden = content.size().x - view.size().x;
    if (hidden <= 0.001f) return view.min.x > content.min.x ? 1.0f : 0.0f;
    return std::clamp((view.min.x - content.min.x) / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = _content.Get();
    if (!c) return;
    value = std::clamp(value, 0.0f, 1.0f);
    Bounds2 view = ViewBounds(), content = ContentBounds();
    float hidden = Along(content.size(), axis) - Along(view.size(), axis);
    // Inverts the normalised getters: with view.min 0 and 200 hidden, a value of 0.25 wants the
    // content's low edge at -50.
    float targetMin = Along(view.min, axis) - value * hidden;
    float shift = targetMin - Along(content.min, axis);
    Vec2 p = c->anchoredPosition();
    // The content's own scale turns view units into its anchored units.
    float scale = axis == 0 ? c->localScale().x : c->localScale().y;
    if (scale == 0) scale = 1;
    (axis == 0 ? p.x : p.y) += shift / scale;
    if (std::abs(shift) < 0.0001f) return;
    c->SetAnchoredPosition(p);
    _contentVersion = c->version();
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

bool ScrollRect::LocalCursor(Vec2 screen, Vec2& local) const {
    RectTransform* v = viewport();
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!v || !canvas) return false;
    local = v->InverseTransformPoint(canvas->ScreenToWorld(screen)).xy();
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !_content) return;
    if (!LocalCursor(e.position, _pointerStart)) return;
    // Stored only once the cursor could be converted, so `_dragging` implies that both start
    // points are valid.
    _contentStart = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !_content) return;
    Vec2 local;
    // The distance is taken from the drag's start, not from the last event, so clamping at an edge
    // does not accumulate an error between pointer and content.
    if (!LocalCursor(e.position, local)) return;
    // The drag is measured in viewport units; the content moves in its parent's units.
    SetContentAnchoredPosition(_contentStart + (local - _pointerStart));
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !_content) return;
    Vec2 delta = e.scrollDelta;
    // A positive wheel step scrolls towards the top, which moves the content down.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // On a vertical-only view the stronger wheel axis drives the scroll: a scrollDelta of (3,
        // 1) becomes y = 3, while (0, 2) becomes y = -2.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    SetContentAnchoredPosition(_content->anchoredPosition() + delta * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.Get();
    RectTransform* v = viewport();
    // Returning before the versions are stored leaves a change made during a drag to be handled
    // once the drag ends.
    if (!c || !v || _dragging) return;
    if (c->version() == _contentVersion && v->version() == _viewVersion) return;
    _contentVersion = c->version();
    _viewVersion = v->version();
    Vec2 offset = CalculateOffset({});
    if (!(offset == Vec2{})) {
        c->SetAnchoredPosition(c->anchoredPosition() + offset);
        _contentVersion = c->version();
    }
}

}  // namespace engine
