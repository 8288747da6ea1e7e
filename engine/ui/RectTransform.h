#pragma once
// The transform of UI elements: a rectangle placed in its parent's rectangle by anchors, pivot,
// anchored position and size delta. The local position follows from those values; it is
// recomputed at once, for this element and the descendants whose rectangles depend on it, only
// when something changed, so reading positions never costs a layout pass.

#include <array>
#include <memory>
#include <typeinfo>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
    static constexpr Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

struct UiParts;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

class RectTransform final : public Transform {
public:
    // The transform as a rectangle, or nullptr for a plain transform (a cheap exact-type test).
    static RectTransform* From(Transform* t) { return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr; }
    static const RectTransform* From(const Transform* t) { return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t) : nullptr; }

    RectTransform();
    ~RectTransform() override;

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
    void SetSizeDelta(Vec2 v);
    // Sets anchors, pivot, anchored position and size delta in one recomputation.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

    // Distances of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetOffsets(Vec2 min, Vec2 max);
    // Anchors over the whole parent and zero offsets.
    void Stretch();
    // Keeps the anchors and makes the rectangle `size` long along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` away from it, `size` long along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in local coordinates (the pivot at the origin).
    Rect rect() const { return _rect; }
    float width() const { return _rect.width; }
    float height() const { return _rect.height; }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The parent's rectangle in the parent's local coordinates (empty for a root).
    Rect ParentRect() const;
    // Bumped whenever this rectangle's size or place in its parent changes.
    unsigned version() const { return _version; }

    // The UI components on this object, cached for UiParts.h.
    UiParts& partsCache() const { return *_parts; }

protected:
    void OnLocalChanged() override;
    void OnParentChanged() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Recomputes the rectangle and local position; descendants follow when the size changed.
    void Apply();
    void NotifyDimensionsChanged();
    void NotifyParentChildrenChanged();
    Vec2 AnchorReference(const Rect& parentRect) const;

    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition, _sizeDelta{100, 100};
    Rect _rect{-50, -50, 100, 100};
    unsigned _version = 0;
    int _siblingIndex = -1;
    bool _applying = false;
    std::unique_ptr<UiParts> _parts;
};

}  // namespace engine
