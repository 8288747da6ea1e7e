#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging (and the wheel, by
// the scroll sensitivity), kept from leaving the viewport (clamped movement). Give the
// viewport a RectMask2D to clip the content to it. The normalised positions read 1 at the
// top (left) end and 0 at the bottom (right) end.

#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class MovementType { Unrestricted, Clamped };

class ScrollRect : public UIBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    UiEvent<Vec2> onValueChanged;

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* c) { _content = Ref<RectTransform>(c); }
    // The viewport; the scroll view's own rectangle unless set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { _viewport = Ref<RectTransform>(v); }
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Canvas units moved per wheel step.
    float scrollSensitivity = 1;

    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    // Moves the content within the movement rules.
    void SetContentAnchoredPosition(Vec2 p);
    bool dragging() const { return _dragging; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    // Re-clamps after the content or viewport changed size (content grows in the layout phase).
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetNormalizedPosition(float value, int axis);
    bool LocalCursor(Vec2 screen, Vec2& local) const;

    Ref<RectTransform> _content, _viewport;
    bool _dragging = false;
    Vec2 _pointerStart, _contentStart;
    unsigned _contentVersion = ~0u, _viewVersion = ~0u;
};

}  // namespace engine
