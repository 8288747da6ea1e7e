#pragma once
// The offscreen backend: renders into an RGBA image in memory with bilinear sampling and
// straight-alpha blending. Used for --headless runs, screenshots and pixel tests; it needs
// no display and never initialises SDL video.

#include "engine/render/Renderer.h"

namespace engine {

class SoftwareRenderer final : public Renderer {
public:
    SoftwareRenderer(int width, int height);

    int width() const override { return _target.width(); }
    int height() const override { return _target.height(); }
    void SetSize(int width, int height) override;

    void BeginFrame(Color clear) override;
    void DrawImage(const std::shared_ptr<const Image>& image, RectF source, const ScreenQuad& quad, Color tint) override;
    void FillQuad(const ScreenQuad& quad, Color color) override;
    void SetClip(std::optional<PixelRect> clip) override { _clip = clip; }
    void EndFrame() override {}

    // The frame being drawn (finished once EndFrame has run).
    const Image& target() const { return _target; }
    Image Capture() override { return _target; }

private:
    PixelRect EffectiveClip() const;

    Image _target;
    std::optional<PixelRect> _clip;
};

}  // namespace engine
