#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

inline std::uint32_t Div255(std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

struct Tint {
    std::uint32_t r, g, b, a;      // 0..255
    std::uint32_t kr, kg, kb, ka;  // the same as factors 0..256
    explicit Tint(Color c) {
        Rgba8 t = Rgba8::From(c);
        r = t.r; g = t.g; b = t.b; a = t.a;
        kr = r + (r >> 7); kg = g + (g >> 7); kb = b + (b >> 7); ka = a + (a >> 7);
    }
};

// Blends one straight-alpha colour (already tinted) over a pixel.
inline void BlendPixel(Rgba8& d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
        return;
    }
    std::uint32_t ia = 255 - a;
    d.r = static_cast<std::uint8_t>(Div255(r * a + d.r * ia));
    d.g = static_cast<std::uint8_t>(Div255(g * a + d.g * ia));
    d.b = static_cast<std::uint8_t>(Div255(b * a + d.b * ia));
    d.a = static_cast<std::uint8_t>(a + Div255(d.a * ia));
}

constexpr std::uint32_t kLanes = 0x00FF00FF;

// Packed RGBA (r in the low byte, as Rgba8 lies in memory). Two channels share each 32-bit
// multiply: red with blue, green with alpha.
inline std::uint32_t Bilinear(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                              std::uint32_t wx, std::uint32_t wy) {
    std::uint32_t w11 = (wx * wy) >> 8, w10 = wx - w11, w01 = wy - w11, w00 = 256 - wx - wy + w11;
    std::uint32_t rb = (((p00 & kLanes) * w00 + (p10 & kLanes) * w10 + (p01 & kLanes) * w01 + (p11 & kLanes) * w11) >> 8) & kLanes;
    std::uint32_t ga = (((p00 >> 8) & kLanes) * w00 + ((p10 >> 8) & kLanes) * w10 + ((p01 >> 8) & kLanes) * w01 +
                        ((p11 >> 8) & kLanes) * w11) & ~kLanes;
    return rb | ga;
}

// Tint factors are 0..256 (see Tint), so a channel times its factor needs only a shift.
inline std::uint32_t Modulate(std::uint32_t p, const Tint& t) {
    std::uint32_t r = ((p & 0xFF) * t.kr) >> 8, g = (((p >> 8) & 0xFF) * t.kg) >> 8;
    std::uint32_t b = (((p >> 16) & 0xFF) * t.kb) >> 8, a = ((p >> 24) * t.ka) >> 8;
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Source over destination, straight alpha.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    std::uint32_t a = src >> 24;
    if (a == 255) return src;
    std::uint32_t k = a + (a >> 7), ik = 256 - k;  // 0..256
    std::uint32_t rb = (((src & kLanes) * k + (dst & kLanes) * ik) >> 8) & kLanes;
    std::uint32_t g = ((((src >> 8) & 0xFF) * k + ((dst >> 8) & 0xFF) * ik) >> 8) & 0xFF;
    std::uint32_t da = dst >> 24;
    std::uint32_t outA = da == 255 ? 255 : a + Div255(da * (255 - a));
    return rb | (g << 8) | (outA << 24);
}

// Keeps [lo, hi) to the pixel offsets i whose coordinate f0 + k * i lies in [0, 1): the quad's
// near edge is inside, its far edge outside, so quads that share an edge cover each pixel on
// it once. The bounds come from divisions that round, so a tolerance settles edges that run
// through pixel centres (as the slices of a 9-slice image on a half-pixel scale do) the same
// way for both quads.
inline void Narrow(float f0, float k, float& lo, float& hi) {
    constexpr float kPixelTolerance = 1e-3f;  // in pixels, along the row
    constexpr float kUnitTolerance = 1e-5f;   // in quad units, when the row runs along an edge
    if (k == 0) {
        if (f0 < -kUnitTolerance || f0 >= 1 - kUnitTolerance) hi = lo;
        return;
    }
    float a = -f0 / k, b = (1 - f0) / k;  // where the coordinate is 0 and 1
    if (k > 0) {
        lo = std::max(lo, a - kPixelTolerance);
        hi = std::min(hi, b - kPixelTolerance);
    } else {
        lo = std::max(lo, b + kPixelTolerance);
        hi = std::min(hi, a + kPixelTolerance);
    }
}

// Calls span(row, x0, x1, u, v, dudx, dvdx) for each row's run of pixels whose centres lie
// inside the quad, with (u, v) at the centre of pixel x0.
template <class Span>
void Rasterize(Image& target, PixelRect clip, const ScreenQuad& q, Span&& span) {
    const Vec2 O = q.origin, U = q.axisU, V = q.axisV;
    float det = U.x * V.y - V.x * U.y;
    if (std::abs(det) < 1e-6f) return;
    float inv = 1.0f / det;
    float dudx = V.y * inv, dudy = -V.x * inv, dvdx = -U.y * inv, dvdy = U.x * inv;
    Vec2 corners[4] = {O, O + U, O + V, O + U + V};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    int x0 = std::max(clip.x, static_cast<int>(std::floor(minX)));
    int x1 = std::min(clip.x + clip.width, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)));
    int y1 = std::min(clip.y + clip.height, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        float dx = x0 + 0.5f - O.x, dy = y + 0.5f - O.y;
        float u = dx * dudx + dy * dudy, v = dx * dvdx + dy * dvdy;
        float lo = 0, hi = static_cast<float>(x1 - x0);
        Narrow(u, dudx, lo, hi);
        Narrow(v, dvdx, lo, hi);
        int i0 = static_cast<int>(std::ceil(lo)), i1 = static_cast<int>(std::ceil(hi));
        if (i0 >= i1) continue;
        span(target.Row(y), x0 + i0, x0 + i1, u + dudx * i0, v + dvdx * i0, dudx, dvdx);
    }
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height) : _target(std::max(width, 1), std::max(height, 1)) {}

void SoftwareRenderer::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != _target.width() || height != _target.height()) _target = Image(width, height);
}

PixelRect SoftwareRenderer::EffectiveClip() const {
    PixelRect full{0, 0, _target.width(), _target.height()};
    if (!_clip) return full;
    int x0 = std::max(full.x, _clip->x), y0 = std::max(full.y, _clip->y);
    int x1 = std::min(full.width, _clip->x + _clip->width), y1 = std::min(full.height, _clip->y + _clip->height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SoftwareRenderer::BeginFrame(Color clear) {
    Rgba8 c = Rgba8::From(clear);
    c.a = 255;
    _target.Fill(c);
    _clip.reset();
}

void SoftwareRenderer::FillQuad(const ScreenQuad& quad, Color color) {
    Tint t(color);
    if (t.a == 0) return;
    Rasterize(_target, EffectiveClip(), quad, [&](Rgba8* row, int x0, int x1, float, float, float, float) {
        for (int x = x0; x < x1; ++x) BlendPixel(row[x], t.r, t.g, t.b, t.a);
    });
}

void SoftwareRenderer::DrawImage(const std::shared_ptr<const Image>& image, RectF source, const ScreenQuad& quad,
                                 Color color) {
    if (!image || image->empty()) return;
    Tint t(color);
    if (t.a == 0) return;
    const Image& tex = *image;
    if (source.empty()) source = {0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())};
    // Texels outside the source region never bleed in (sheet tiles sit side by side).
    int rx0 = std::clamp(static_cast<int>(std::floor(source.x)), 0, tex.width() - 1);
    int ry0 = std::clamp(static_cast<int>(std::floor(source.y)), 0, tex.height() - 1);
    int rx1 = std::clamp(static_cast<int>(std::ceil(source.x + source.width)), rx0 + 1, tex.width());
    int ry1 = std::clamp(static_cast<int>(std::ceil(source.y + source.height)), ry0 + 1, tex.height());
    const bool tinted = t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255;
    const auto* texels = reinterpret_cast<const std::uint32_t*>(tex.data());
    const int stride = tex.width();

    Rasterize(_target, EffectiveClip(), quad, [&](Rgba8* row, int x0, int x1, float u, float v, float dudx, float dvdx) {
        // Texel coordinates in 16.16 fixed point, offset so texel centres sit on integers.
        float tx = source.x + u * source.width - 0.5f, ty = source.y + v * source.height - 0.5f;
        auto fx = static_cast<std::int32_t>(std::floor(tx * 65536.0f));
        auto fy = static_cast<std::int32_t>(std::floor(ty * 65536.0f));
        auto dfx = static_cast<std::int32_t>(dudx * source.width * 65536.0f);
        auto dfy = static_cast<std::int32_t>(dvdx * source.height * 65536.0f);
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        if (dfy == 0) {
            // Axis-aligned rows (the usual case): the two texel rows and their weight are fixed.
            int sy = fy >> 16;
            std::uint32_t wy = static_cast<std::uint32_t>(fy >> 8) & 0xFF;
            const std::uint32_t* top = texels + static_cast<std::ptrdiff_t>(std::clamp(sy, ry0, ry1 - 1)) * stride;
            const std::uint32_t* bot = texels + static_cast<std::ptrdiff_t>(std::clamp(sy + 1, ry0, ry1 - 1)) * stride;
            for (int x = x0; x < x1; ++x, fx += dfx) {
                int sx = fx >> 16;
                std::uint32_t wx = static_cast<std::uint32_t>(fx >> 8) & 0xFF;
                int ax = std::clamp(sx, rx0, rx1 - 1), bx = std::min(ax + 1, rx1 - 1);
                if (sx < rx0) bx = ax;
                std::uint32_t p00 = top[ax], p10 = top[bx], p01 = bot[ax], p11 = bot[bx];
                std::uint32_t p;
                // Flat areas and vertical gradients (most procedural art) skip the full filter.
                if (p00 == p10 && p01 == p11) p = p00 == p01 ? p00 : Bilinear(p00, p00, p01, p01, 0, wy);
                else p = Bilinear(p00, p10, p01, p11, wx, wy);
                if ((p >> 24) == 0) continue;
                if (tinted) p = Modulate(p, t);
                out[x] = Over(p, out[x]);
            }
            return;
        }
        for (int x = x0; x < x1; ++x, fx += dfx, fy += dfy) {
            int sx = fx >> 16, sy = fy >> 16;
            std::uint32_t wx = static_cast<std::uint32_t>(fx >> 8) & 0xFF, wy = static_cast<std::uint32_t>(fy >> 8) & 0xFF;
            int ax = std::clamp(sx, rx0, rx1 - 1), bx = std::clamp(sx + 1, rx0, rx1 - 1);
            int ay = std::clamp(sy, ry0, ry1 - 1), by = std::clamp(sy + 1, ry0, ry1 - 1);
            const std::uint32_t* top = texels + static_cast<std::ptrdiff_t>(ay) * stride;
            const std::uint32_t* bot = texels + static_cast<std::ptrdiff_t>(by) * stride;
            std::uint32_t p00 = top[ax], p10 = top[bx], p01 = bot[ax], p11 = bot[bx];
            std::uint32_t p = (p00 == p10 && p00 == p01 && p00 == p11) ? p00 : Bilinear(p00, p10, p01, p11, wx, wy);
            if ((p >> 24) == 0) continue;
            if (tinted) p = Modulate(p, t);
            out[x] = Over(p, out[x]);
        }
    });
}

}  // namespace engine
