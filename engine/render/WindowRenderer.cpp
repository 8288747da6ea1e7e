/*
 * Draws textured and plain quads with SDL into an offscreen frame texture, then copies it to the
 * window and presents it. Create sets up the window and renderer; after that each frame runs
 * BeginFrame, any draws and clips, then EndFrame. DrawImage uploads an image on first use and
 * finds the texture by image id from then on, while EndFrame periodically frees textures whose
 * image has died. Capture reads the frame texture, not the window.
 */
#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// The SDL handles are raw and State does not free them; the WindowRenderer destructor does, and
// Create must clean up itself on its failure paths.
struct WindowRenderer::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;  // render target of the current size
    int frameW = 0, frameH = 0;
    struct Cached {
        // Weak, so the cache does not keep an image alive and its expiry shows that the texture
        // can go.
        std::weak_ptr<const Image> image;
        SDL_Texture* texture;
        int lastUsed;
    };
    std::unordered_map<std::uint64_t, Cached> textures;
    int frameNumber = 0;
    std::vector<SDL_Vertex> vertices;
};

namespace {

// SDL keeps process-wide state (D-Bus, hints) until SDL_Quit; release it once nothing uses SDL.
void QuitVideo() {
    // SDL counts initialisations per subsystem, so this undoes exactly one SDL_InitSubSystem call.
    // SDL_Quit would shut down every subsystem regardless of count, hence the check that none is
    // left.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

SDL_Color ToSdl(Color c) {
    Rgba8 p = Rgba8::From(c);
    return {p.r, p.g, p.b, p.a};
}

// Texture coordinates are fractions of the texture, and a null texture gives a plain colour fill.
void Geometry(SDL_Renderer* r, SDL_Texture* tex, const ScreenQuad& q, SDL_Color color, float u0, float v0, float u1, float v1) {
    SDL_Vertex v[4];
    Vec2 p[4] = {q.origin, q.origin + q.axisU, q.origin + q.axisV, q.origin + q.axisU + q.axisV};
    float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, color, {us[i], vs[i]}};
    // Corners are numbered top left, top right, bottom left, bottom right, in the quad's own axes.
    // The two triangles share the diagonal from 1 to 2.
    static const int indices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(r, tex, v, 4, indices, 6);
}

}  // namespace

Result<std::unique_ptr<WindowRenderer>> WindowRenderer::Create(const WindowOptions& options) {
    // Stops SDL from also reporting touches as mouse events, which would deliver one tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error(SDL_GetError());
    auto s = std::make_unique<State>();
    Uint32 flags = SDL_WINDOW_SHOWN | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    s->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
    if (!s->window) {
        // Copied before the cleanup, because SDL_GetError returns SDL's own buffer and later calls
        // may overwrite it.
        std::string error = SDL_GetError();
        QuitVideo();
        return Error(error);
    }
    // Render-target support is required because every frame is drawn into a texture first.
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    s->renderer = SDL_CreateRenderer(s->window, -1, rflags);
    if (!s->renderer) {
        Log::Warning("No hardware renderer ({0}); using SDL's software renderer.", SDL_GetError());
        s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!s->renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(s->window);
        QuitVideo();
        return Error(error);
    }
    SDL_SetRenderDrawBlendMode(s->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<WindowRenderer>(new WindowRenderer(std::move(s)));
}

WindowRenderer::WindowRenderer(std::unique_ptr<State> state) : _s(std::move(state)) {}

// Textures belong to the renderer and the renderer to the window, so they are destroyed in that
// order, and video shuts down last.
WindowRenderer::~WindowRenderer() {
    for (auto& [id, c] : _s->textures) SDL_DestroyTexture(c.texture);
    if (_s->frame) SDL_DestroyTexture(_s->frame);
    SDL_DestroyRenderer(_s->renderer);
    SDL_DestroyWindow(_s->window);
    QuitVideo();
}

// Asks for the output size in pixels, which can differ from the window size on high-density
// displays. While a texture is the render target, SDL reports that texture's size instead.
int WindowRenderer::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_s->renderer, &w, &h);
    return w;
}

int WindowRenderer::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_s->renderer, &w, &h);
    return h;
}

unsigned WindowRenderer::windowId() const { return SDL_GetWindowID(_s->window); }

void WindowRenderer::BeginFrame(Color clear) {
    ++_s->frameNumber;
    // The window must be the target before the size is read; with the old frame texture still
    // bound, its own size would come back and a resize would go unnoticed.
    SDL_SetRenderTarget(_s->renderer, nullptr);
    int w = width(), h = height();
    if (!_s->frame || w != _s->frameW || h != _s->frameH) {
        if (_s->frame) SDL_DestroyTexture(_s->frame);
        // SDL refuses zero-sized textures, so each side is at least 1.
        _s->frame = SDL_CreateTexture(_s->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, std::max(w, 1),
                                      std::max(h, 1));
        _s->frameW = w;
        _s->frameH = h;
    }
    SDL_SetRenderTarget(_s->renderer, _s->frame);
    SDL_SetRenderDrawBlendMode(_s->renderer, SDL_BLENDMODE_BLEND);
    SDL_Color c = ToSdl(clear);
    // The clear colour's alpha is ignored, so the frame starts opaque.
    SDL_SetRenderDrawColor(_s->renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(_s->renderer);
}

void WindowRenderer::DrawImage(const std::shared_ptr<const Image>& image, RectF source, const ScreenQuad& quad, Color tint) {
    if (!image || image->empty()) return;
    // Pixels are uploaded once per id, so changes made later under the same id do not show.
    auto it = _s->textures.find(image->id());
    if (it == _s->textures.end()) {
        SDL_Texture* tex = SDL_CreateTexture(_s->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             image->width(), image->height());
        // A failure is not cached, so the next draw of this image tries again.
        if (!tex) return;
        SDL_UpdateTexture(tex, nullptr, image->data(), image->width() * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        it = _s->textures.emplace(image->id(), State::Cached{image, tex, 0}).first;
    }
    it->second.lastUsed = _s->frameNumber;
    float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    // An empty source stands for the whole image.
    if (source.empty()) source = {0, 0, w, h};
    // Pixel coordinates are divided by the image size: a region 32 wide at x 64 in a 256-wide
    // image runs from 0.25 to 0.375.
    Geometry(_s->renderer, it->second.texture, quad, ToSdl(tint), source.x / w, source.y / h,
             (source.x + source.width) / w, (source.y + source.height) / h);
}

void WindowRenderer::FillQuad(const ScreenQuad& quad, Color color) {
    Geometry(_s->renderer, nullptr, quad, ToSdl(color), 0, 0, 1, 1);
}

void WindowRenderer::SetClip(std::optional<PixelRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_s->renderer, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(_s->renderer, &r);
}

void WindowRenderer::EndFrame() {
    // Drops a clip left set by the last draw, then makes the window the target, because the frame
    // texture cannot be copied while it is being drawn into.
    SDL_RenderSetClipRect(_s->renderer, nullptr);
    SDL_SetRenderTarget(_s->renderer, nullptr);
    // Null rectangles copy the whole frame over the whole window.
    SDL_RenderCopy(_s->renderer, _s->frame, nullptr, nullptr);
    SDL_RenderPresent(_s->renderer);
    // Drop textures whose image is gone (text that changed, sprites no longer used).
    if (_s->frameNumber % 60 == 0) {
        // Runs every 60 frames, so a texture can outlive its image by up to that long. Erasing
        // returns the next iterator, so only the other branch advances.
        for (auto it = _s->textures.begin(); it != _s->textures.end();) {
            if (it->second.image.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = _s->textures.erase(it);
            } else {
                ++it;
            }
        }
    }
}

Image WindowRenderer::Capture() {
    // Before the first BeginFrame there is nothing to read, so a fresh image of the window's size
    // is returned.
    if (!_s->frame) return Image(std::max(width(), 1), std::max(height(), 1));
    // The previous target is restored afterwards, so a capture in the middle of a frame does not
    // redirect later draws. The frame texture still holds the picture after presenting, when the
    // window's back buffer may not.
    SDL_Texture* previous = SDL_GetRenderTarget(_s->renderer);
    SDL_SetRenderTarget(_s->renderer, _s->frame);
    Image out(_s->frameW, _s->frameH);
    SDL_RenderReadPixels(_s->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), _s->frameW * 4);
    SDL_SetRenderTarget(_s->renderer, previous);
    return out;
}

// The variables are checked first, so without a display SDL is not started. A set variable may
// still name a dead server, so video is then really initialised and released again.
bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    QuitVideo();
    return true;
}

const char* NoDisplayMessage() {
    return "No display found (DISPLAY/WAYLAND_DISPLAY unset or unusable); run with --headless to render offscreen.";
}

}  // namespace engine
