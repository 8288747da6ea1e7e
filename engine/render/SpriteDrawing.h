#pragma once
// Draws sprites and particles through a renderer: simple and 9-slice sprites at any
// transform, masks as clip rectangles. The UI layer reuses DrawSprite for its images.

#include "engine/render/DrawQueue.h"
#include "engine/world/Sprite.h"

namespace engine {

class TextMesh;

class ParticleSystem;
class SpriteMask;
class SpriteRenderer;

enum class SliceMode { Simple, Sliced };

// Draws `sprite` over `localRect` (local units, y up) placed by `localToWorld`.
void DrawSprite(DrawContext& ctx, const Sprite& sprite, const Mat4& localToWorld, RectF localRect, SliceMode mode,
                Color tint);
void DrawSpriteRenderer(DrawContext& ctx, const SpriteRenderer& renderer);
void DrawParticles(DrawContext& ctx, const ParticleSystem& system);
// World text centred on the object's position, rasterised at the pixel size it covers.
void DrawTextMesh(DrawContext& ctx, const TextMesh& text);
// The window-pixel rectangle a mask leaves visible.
PixelRect MaskClip(const CameraView& view, const SpriteMask& mask);

}  // namespace engine
