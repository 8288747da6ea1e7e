/*
 * Serves both directions with one class: a flag fixed at construction selects row or column, and
 * axis index 0 means horizontal, 1 vertical. A rebuild calls the Calculate method of an axis
 * before its SetLayout method, and finishes the horizontal axis before it starts the vertical one.
 * In between, the group's own parent reads its sizes through the getters, which return cached
 * totals.
 */
#pragma once
// Horizontal and vertical layout groups: place the active children in a row or a column with
// padding, spacing and a child alignment; optionally size the children from their layout
// sizes (control child size) and share out spare room (force expand, flexible sizes). A group
// is itself a layout element whose sizes are its children's plus padding and spacing.

#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; SetDirty(); }
    float spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; SetDirty(); }
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; SetDirty(); }
    bool childControlWidth() const { return _controlWidth; }
    bool childControlHeight() const { return _controlHeight; }
    void SetChildControlSize(bool width, bool height) { _controlWidth = width; _controlHeight = height; SetDirty(); }
    bool childForceExpandWidth() const { return _expandWidth; }
    bool childForceExpandHeight() const { return _expandHeight; }
    void SetChildForceExpand(bool width, bool height) { _expandWidth = width; _expandHeight = height; SetDirty(); }
    bool reverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool v) { _reverse = v; SetDirty(); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Children get their widths here before any vertical input is calculated, so a height that
    // depends on the width, such as that of wrapped text, can be worked out from the final width.
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
    // Totals start at 0, not -1, so a group reports a set size even before its first calculation.
    // It keeps the default priority 0, so a LayoutElement on the same object overrides each size
    // it sets.
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

    void SetDirty();

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // Runs whenever the rectangle itself changes, including when a parent group resizes this one
    // in the middle of a rebuild.
    void OnRectTransformDimensionsChange() override;
    // Sent by a child's RectTransform when the child is enabled, disabled, reordered or moved
    // under this object.
    void OnTransformChildrenChanged() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }

private:
    void CollectChildren();
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
    void MoveChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;

    bool _vertical;
    RectOffset _padding;
    float _spacing = 0;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _controlWidth = true, _controlHeight = true, _expandWidth = true, _expandHeight = true;
    bool _reverse = false;
    // Raw pointers that own nothing; an entry is usable only while that child exists.
    std::vector<RectTransform*> _children;
    float _totalMin[2] = {0, 0}, _totalPreferred[2] = {0, 0}, _totalFlexible[2] = {0, 0};
};

// The base constructor is protected, so a direction has to be chosen through one of the two
// subclasses.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
