#pragma once
// Sizes its own rectangle to the minimum or preferred size its layout elements report (a
// text block that grows with its text, a row that fits its items), keeping the anchors.

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    FitMode horizontalFit() const { return _horizontal; }
    FitMode verticalFit() const { return _vertical; }
    void SetHorizontalFit(FitMode m) { _horizontal = m; SetDirty(); }
    void SetVerticalFit(FitMode m) { _vertical = m; SetDirty(); }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(int axis);
    void SetDirty();

    FitMode _horizontal = FitMode::Unconstrained, _vertical = FitMode::Unconstrained;
};

}  // namespace engine
