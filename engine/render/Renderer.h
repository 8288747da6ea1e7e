#pragma once
// The drawing interface both backends implement: textured, tinted quads with alpha blending,
// solid quads and a clip rectangle, in window pixels with the origin at the top-left and y
// growing downwards (SDL's convention). The scene renderer converts from world and from the
// bottom-left screen points of the game code before it calls these.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/world/Geometry.h"
#include "engine/world/Image.h"

namespace engine {

// A parallelogram: point(u, v) = origin + axisU * u + axisV * v for u, v in [0, 1].
// (0, 0) shows the source's top-left texel, (1, 1) its bottom-right one.
struct ScreenQuad {
    Vec2 origin;
    Vec2 axisU;
    Vec2 axisV;
    static ScreenQuad FromRect(float x, float y, float w, float h) { return {{x, y}, {w, 0}, {0, h}}; }
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // The offscreen backend takes this size; the window backend's size follows its window.
    virtual void SetSize(int width, int height) = 0;

    virtual void BeginFrame(Color clear) = 0;
    // Draws `source` (image pixels, top-left origin) of the image onto the quad, multiplied by
    // the tint. An empty source means the whole image.
    virtual void DrawImage(const std::shared_ptr<const Image>& image, RectF source, const ScreenQuad& quad, Color tint) = 0;
    virtual void FillQuad(const ScreenQuad& quad, Color color) = 0;
    // Limits drawing to a rectangle until cleared with nullopt.
    virtual void SetClip(std::optional<PixelRect> clip) = 0;
    virtual void EndFrame() = 0;

    // The last finished frame as RGBA pixels.
    virtual Image Capture() = 0;
    // Writes the last finished frame.
    Status SavePng(const std::string& path);
};

}  // namespace engine
