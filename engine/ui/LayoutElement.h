/*
 * Stores plain numbers and computes nothing: the setters save a value and call SetDirty(), and the
 * getters hand it back unchanged when a layout pass reads it.
 */
#pragma once
// Overrides the sizes an element reports to the layout (priority 1, above texts and images),
// or takes it out of its parent group's layout altogether.

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class LayoutElement : public UIBehaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool v) { _ignoreLayout = v; SetDirty(); }
    void SetMinWidth(float v) { _minWidth = v; SetDirty(); }
    void SetMinHeight(float v) { _minHeight = v; SetDirty(); }
    void SetPreferredWidth(float v) { _preferredWidth = v; SetDirty(); }
    void SetPreferredHeight(float v) { _preferredHeight = v; SetDirty(); }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; SetDirty(); }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; SetDirty(); }
    void SetLayoutPriority(int p) { _priority = p; SetDirty(); }

    float minWidth() const override { return _minWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredWidth() const override { return _preferredWidth; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int layoutPriority() const override { return _priority; }

protected:
    // Disabling matters to the layout as much as enabling, because size lookups skip disabled
    // components and the sizes then come from the other elements on the object.
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }

private:
    void SetDirty();

    bool _ignoreLayout = false;
    // A negative value lets another component's size through, while 0 is a real size: a minimum of
    // 0 at priority 1 beats 50 reported at priority 0.
    float _minWidth = -1, _minHeight = -1, _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    // At equal priority the larger value wins.
    int _priority = 1;
};

}  // namespace engine
