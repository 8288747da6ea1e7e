#pragma once
// The canvases of a frame as the renderer and the raycaster see them: one batch per root
// canvas and per nested canvas that overrides sorting, each holding its visible graphics in
// hierarchy (drawing) order with the alpha of their canvas groups, whether touches may hit
// them, and the clip rectangle of the rect masks above them. Batches come in drawing order:
// camera-mode batches by sorting layer, order and depth (as the renderer's queue sorts
// them), then overlay batches by sorting order.

#include <optional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiSystem;

struct CanvasEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;    // the graphic's nearest canvas (whose raycaster counts)
    float groupAlpha = 1;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;    // world-space bounds (x, y) of the enclosing rect masks
    Mat4 localToWorld;           // the graphic's transform, computed once per walk
};

struct CanvasBatch {
    Canvas* canvas = nullptr;    // the root canvas or the nested canvas that overrides sorting
    Canvas* root = nullptr;
    bool overlay = true;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0;             // world z of the canvas
    std::uint64_t sequence = 0;  // creation order of the canvas
    std::vector<CanvasEntry> entries;
};

std::vector<CanvasBatch> CollectCanvasBatches(UiSystem& ui);

}  // namespace engine
