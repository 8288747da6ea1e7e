#pragma once
// Base of everything a canvas draws: a colour, whether touches hit it, and a mesh of quads in
// the element's local rectangle that is rebuilt only when marked dirty (by a property change or
// a new rectangle size). Selectables tint a graphic with `CrossFadeColor`, which blends on the
// unscaled clock without touching the mesh.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/world/Image.h"

namespace engine {

class Canvas;

// One quad of a graphic's mesh, in local coordinates.
struct UiMeshQuad {
    Rect rect;
    // Texture coordinates of the bottom-left and top-right corners, as fractions of the image
    // (x to the right, y down the rows, as images are stored).
    Vec2 uvBottomLeft{0, 1}, uvTopRight{1, 0};
    std::shared_ptr<const Image> texture;  // none: a solid quad
    Color color;
    // Rich-text colours replace the graphic's colour (its alpha still applies).
    bool ownColor = false;
};

class Graphic : public UIBehaviour {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    void SetAlpha(float a) { _color.a = a; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

    // The nearest enabled canvas at or above this element.
    Canvas* canvas() const;

    // Blends the tint from its current value to `target` over `duration` seconds of unscaled
    // time (at once for 0). The drawn colour is color × tint.
    void CrossFadeColor(Color target, float duration, bool useAlpha = true);
    Color tintColor() const;
    // The colour quads are drawn with before canvas groups: color × tint.
    Color drawColor() const;

    // The mesh, rebuilt first when dirty.
    const std::vector<UiMeshQuad>& mesh();
    void SetVerticesDirty() { _meshDirty = true; }
    bool meshDirty() const { return _meshDirty; }
    int meshRebuildCount() const { return _meshRebuilds; }

    // Whether a point inside the rectangle (local coordinates) counts as a hit.
    virtual bool IsRaycastLocationValid(Vec2 /*local*/) const { return true; }

protected:
    // A chance to notice a stale mesh that no property change reported (a new canvas scale).
    virtual void OnBeforeMesh() {}
    // Default: the whole rectangle in the graphic's colour.
    virtual void OnPopulateMesh(std::vector<UiMeshQuad>& quads);
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

private:
    double Now() const;

    Color _color;
    bool _raycastTarget = true;
    std::vector<UiMeshQuad> _mesh;
    Rect _meshRect;  // the rectangle the mesh was built for
    bool _meshDirty = true;
    int _meshRebuilds = 0;
    Color _tintFrom, _tintTo;
    double _tintStart = 0;
    float _tintDuration = 0;
};

// Draws nothing but is hit by touches over its rectangle (an invisible touch blocker).
class EmptyGraphic : public Graphic {
protected:
    void OnPopulateMesh(std::vector<UiMeshQuad>& quads) override { quads.clear(); }
};

}  // namespace engine
