#pragma once
// A canvas: the root of a tree of UI elements and the unit the UI is drawn and hit-tested in.
// Root canvases size themselves to the screen (through a canvas scaler when there is one) and
// are either screen-space overlays, drawn above the world, or placed in front of a world camera
// so every element has a world position in the board's space. A nested canvas that overrides
// sorting draws at its own sorting order.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/world/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public UIBehaviour {
public:
    // In front of a board camera at z = -10 this places the canvas in the board plane z = 0,
    // so UI elements and sprites share x, y and z.
    static constexpr float kDefaultPlaneDistance = 10;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    // The camera of a camera-mode canvas, followed every frame (it may move or zoom). Without
    // a live one the canvas behaves as an overlay.
    Camera* worldCamera() const { return _camera.Get(); }
    void SetWorldCamera(Camera* camera) { _camera = Ref<Camera>(camera); }
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }

    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) { _overrideSorting = v; }
    // The order this canvas draws at among sprites and other canvases (root canvases and nested
    // ones that override sorting); a nested canvas without override uses its parent's.
    int sortingOrder() const;
    void SetSortingOrder(int order) { _sortingOrder = order; }
    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int sortingLayerID() const { return _sortingLayerID; }
    void SetSortingLayerID(int id) { _sortingLayerID = id; }

    // Screen pixels per canvas unit: a root canvas is (screen size / scaleFactor) units big.
    float scaleFactor() const;
    void SetScaleFactor(float f) { _scaleFactor = f > 0 ? f : 1; }
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float v) { _referencePixelsPerUnit = v; }

    bool isRootCanvas() const;
    // The outermost canvas above (or at) this one.
    Canvas& rootCanvas();
    // True when this canvas is drawn as an overlay (its root is an overlay or has no camera).
    bool drawsAsOverlay();

    // Screen pixel (origin bottom-left) to a point in this canvas tree's world space, and back.
    Vec3 ScreenToWorld(Vec2 screen);
    Vec2 WorldToScreen(Vec3 world);
    // World units per canvas unit of the root (the root's scale).
    float worldUnitsPerCanvasUnit();

    // Sizes and places every root canvas for the current screen and rebuilds dirty layouts now.
    static void ForceUpdateCanvases();

    // Resizes and places this root canvas for the screen; true when something changed.
    bool UpdateRootPlacement(int screenWidth, int screenHeight);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _camera;
    float _planeDistance = kDefaultPlaneDistance;
    bool _overrideSorting = false;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    int _sortingLayerID = 0;
    float _scaleFactor = 1;
    float _referencePixelsPerUnit = 100;
};

}  // namespace engine
