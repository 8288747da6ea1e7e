#pragma once
// The window backend: an SDL2 window (resizable, portrait 540x960 by default) with a hardware
// renderer and vsync. Images are uploaded once to textures (keyed by image id) and dropped when
// the image is gone. Frames are drawn into an offscreen target texture, so a capture can be
// taken at any time. SDL stays inside the .cpp.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

struct WindowOptions {
    std::string title = "Kelvado Puzzle";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool resizable = true;
};

class WindowRenderer final : public Renderer {
public:
    // Opens the window; a failure carries SDL's reason.
    static Result<std::unique_ptr<WindowRenderer>> Create(const WindowOptions& options);
    ~WindowRenderer() override;

    int width() const override;
    int height() const override;
    void SetSize(int, int) override {}  // the window decides

    void BeginFrame(Color clear) override;
    void DrawImage(const std::shared_ptr<const Image>& image, RectF source, const ScreenQuad& quad, Color tint) override;
    void FillQuad(const ScreenQuad& quad, Color color) override;
    void SetClip(std::optional<PixelRect> clip) override;
    void EndFrame() override;
    Image Capture() override;

    // The window's SDL id (for matching window events).
    unsigned windowId() const;

    struct State;

private:
    explicit WindowRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> _s;
};

// Whether a window can be opened: a display is named in the environment (DISPLAY or
// WAYLAND_DISPLAY) and SDL's video subsystem starts.
bool DisplayAvailable();
// One line for the user when there is no display.
const char* NoDisplayMessage();

}  // namespace engine
