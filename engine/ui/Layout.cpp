/*
 * Measures and places the children of horizontal and vertical layout groups, and resizes elements
 * that fit their own content. Changes only mark a rectangle through LayoutRebuilder; the sizes are
 * worked out in later calls. For a group, the horizontal calculation must come first because it
 * collects _children, which the other steps reuse. CalcAlongAxis then stores the totals per axis,
 * and SetChildrenAlongAxis reads them, so each axis has to be calculated before it is placed.
 */
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiParts.h"

namespace engine {
namespace {

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// --- layout element ---------------------------------------------------------------------------

void LayoutElement::SetDirty() {
    if (auto* rt = rectTransform(); rt && isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
    else if (rt && rt->parent()) {
        // Disabled now: the group around it still has to drop or re-add it.
        if (auto* parentRt = RectTransform::From(rt->parent())) LayoutRebuilder::MarkLayoutForRebuild(*parentRt);
    }
}

// --- content size fitter ----------------------------------------------------------------------

void ContentSizeFitter::SetDirty() {
    if (auto* rt = rectTransform(); rt && isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? _horizontal : _vertical;
    RectTransform* rt = rectTransform();
    if (!rt || mode == FitMode::Unconstrained) return;
    Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, a) : LayoutUtility::GetPreferredSize(*rt, a);
    rt->SetSizeWithCurrentAnchors(a, size);
}

// --- layout groups ----------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetDirty() {
    // Unlike the fitter, this tests only that the object is active, so a group that has just been
    // disabled still marks its layout.
    if (auto* rt = rectTransform(); rt && gameObject().activeInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void HorizontalOrVerticalLayoutGroup::OnRectTransformDimensionsChange() {
    // Only the outermost group reacts; inner groups are sized by their parent's rebuild.
    Transform* p = transform().parent();
    bool parentIsGroup = false;
    if (p)
        for (Component* c : PartsOf(p->gameObject()).layoutGroups)
            if (c->isActiveAndEnabled()) parentIsGroup = true;
    if (!parentIsGroup) SetDirty();
}

void HorizontalOrVerticalLayoutGroup::CollectChildren() {
    _children.clear();
    for (Transform* t : transform().children()) {
        auto* rt = RectTransform::From(t);
        if (!rt || !rt->gameObject().activeInHierarchy() || rt->IsDestroyPending()) continue;
        LayoutElement* le = PartsOf(rt->gameObject()).layoutElement;
        // A disabled LayoutElement cannot take its child out of the layout, whatever its
        // ignoreLayout says.
        if (le && le->enabled() && le->ignoreLayout()) continue;
        _children.push_back(rt);
    }
    if (_reverse) std::reverse(_children.begin(), _children.end());
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }

// A child whose size the group does not control reports its own size as both minimum and
// preferred, so it is never stretched or squeezed. Expanding still gives it a flexible share of at
// least 1: its slot grows and the child is aligned inside it.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                  float& flexible) const {
    bool control = axis == 0 ? _controlWidth : _controlHeight;
    bool expand = axis == 0 ? _expandWidth : _expandHeight;
    Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    if (!control) {
        min = Get(child.sizeDelta(), axis);
        // A child that fits itself is set later in the same pass; use the size it will take,
        // so the group does not place it by last frame's size.
        if (ContentSizeFitter* fitter = PartsOf(child.gameObject()).fitter; fitter && fitter->isActiveAndEnabled()) {
            FitMode mode = axis == 0 ? fitter->horizontalFit() : fitter->verticalFit();
            if (mode == FitMode::MinSize) min = LayoutUtility::GetMinSize(child, a);
            else if (mode == FitMode::PreferredSize) min = LayoutUtility::GetPreferredSize(child, a);
        }
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, a);
        preferred = LayoutUtility::GetPreferredSize(child, a);
        flexible = LayoutUtility::GetFlexibleSize(child, a);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the group: the width of a vertical group or the height of a
    // horizontal one. Across, the largest child decides the totals; along the group, the children
    // add up.
    bool alongOtherAxis = _vertical != (axis == 1);
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !_children.empty()) {
        // The loop added spacing after every child, so the last one is taken back. With padding
        // 10, spacing 5 and minimums of 20 and 30, the sum is 70 and the total 65.
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = std::max(totalMin, totalPreferred);
    _totalFlexible[axis] = totalFlexible;
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(_childAlignment);
    // Rows run top to bottom, so the vertical alignment is measured downwards from the top.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// The argument must exclude padding, which is added here. With a width of 100, padding of 10 on
// each side and content of 40, centring gives 10 + (100 - 60) * 0.5 = 30. Content larger than the
// space makes the difference negative, so centred or end-aligned content moves back towards or
// past the start edge.
float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    float available = Get(rectTransform()->rect().size(), axis);
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + (available - required) * AlignmentOnAxis(axis);
}

// Positions are measured from the left edge (x) or down from the top edge (y).
void HorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, pos, size);
}

// `size` is the child's own size (its size delta, or what its fitter will give it).
void HorizontalOrVerticalLayoutGroup::MoveChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, pos, size);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = Get(rt->rect().size(), axis);
    bool control = axis == 0 ? _controlWidth : _controlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = _vertical != (axis == 1);
    float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    float innerSize = size - padding;

    if (alongOtherAxis) {
        for (RectTransform* child : _children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // For an inner size of 80, a child with minimum 20 and preferred 50 takes 50, or the
            // full 80 if it is flexible. A minimum above the inner size wins and overflows. The
            // inner std::max keeps the upper bound from falling below the lower one, which
            // std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required);
            // An uncontrolled child keeps its own size, held in min, and is only shifted by the
            // alignment within its slot.
            if (control) SetChildAlongAxis(*child, axis, start, required);
            else MoveChildAlongAxis(*child, axis, start + (required - min) * alignment, min);
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    float flexMultiplier = 0;
    // Space beyond the preferred total either moves the whole run by the alignment, when no child
    // is flexible, or is shared out by weight. With size 200, preferred total 140 and weights 1
    // and 2, the multiplier is 20, so the children gain 20 and 40.
    float surplus = size - _totalPreferred[axis];
    if (surplus > 0) {
        if (_totalFlexible[axis] == 0) pos = StartOffset(axis, _totalPreferred[axis] - padding);
        else if (_totalFlexible[axis] > 0) flexMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0;
    // Between the two totals, every child sits at the same fraction of its own range: totals of
    // 100 and 200 in a size of 150 give 0.5. Below the minimum total the fraction stays 0 and the
    // children overflow. Equal totals are skipped to avoid dividing by zero.
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = std::clamp((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]), 0.0f, 1.0f);
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexMultiplier;
        if (control) SetChildAlongAxis(*child, axis, pos, childSize);
        else MoveChildAlongAxis(*child, axis, pos + (childSize - min) * alignment, min);
        pos += childSize + _spacing;
    }
}

}  // namespace engine
