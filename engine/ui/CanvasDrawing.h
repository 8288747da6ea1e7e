#pragma once
// Hands the canvases to the scene renderer every frame: camera-mode canvases (and nested
// canvases that override sorting) join the one sorted draw queue with the sprites, by sorting
// layer, order and depth; overlay canvases draw after it by sorting order. Images become
// (sliced) textured quads, texts their cached glyph runs, and rect masks clip rectangles.

#include "engine/core/Event.h"
#include "engine/render/DrawQueue.h"
#include "engine/ui/CanvasBatches.h"

namespace engine {

class App;
class SceneRenderer;

// Adds the UI of `app` to what `renderer` draws; disconnect to stop.
Connection ConnectCanvases(App& app, SceneRenderer& renderer);

// Adds the frame's canvas batches to a draw list (what the connection does each frame).
void AddCanvasesToDrawList(App& app, DrawList& list);

// Draws one batch with the context's renderer.
void DrawCanvasBatch(const CanvasBatch& batch, DrawContext& ctx);

}  // namespace engine
