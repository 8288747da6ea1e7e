#include "engine/render/ProceduralSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Format.h"

namespace engine {

namespace {

// --- signed distances in pixels (negative inside) ---

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float RoundedBox(float px, float py, float hw, float hh, float r) {
    float qx = std::abs(px) - hw + r, qy = std::abs(py) - hh + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(float px, float py, Vec2 a, Vec2 b, float radius) {
    Vec2 pa{px - a.x, py - a.y}, ba = b - a;
    float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return Length(pa.x - ba.x * h, pa.y - ba.y * h) - radius;
}

// Exact distance to a closed polygon (even-odd sign).
float Polygon(float px, float py, const std::vector<Vec2>& v) {
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w{px - v[i].x, py - v[i].y};
        float h = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        Vec2 b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, b.x * b.x + b.y * b.y);
        bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

using Distance = std::function<float(float x, float y)>;  // shape-centred pixels, y up

Color Over(Color top, Color bottom, float t) { return Color::Lerp(top, bottom, std::clamp(t, 0.0f, 1.0f)); }

// Samples the distance at each pixel centre: coverage from the distance (one pixel of
// anti-aliasing), the outline band inside the edge, and the gradient from top to bottom. The
// pixels are painted when first used: much of the art a scene builds is on pages not yet shown.
std::shared_ptr<Image> Rasterize(int w, int h, const ShapeStyle& style, const Distance& dist) {
    return Image::Painted(std::max(w, 1), std::max(h, 1), [w, h, style, dist](Image& img) {
        for (int y = 0; y < img.height(); ++y) {
            float t = img.height() > 1 ? static_cast<float>(y) / static_cast<float>(img.height() - 1) : 0;
            Color fill = style.gradient ? Over(style.fill, style.fillBottom, t) : style.fill;
            for (int x = 0; x < img.width(); ++x) {
                float px = x + 0.5f - w * 0.5f, py = h * 0.5f - (y + 0.5f);
                float d = dist(px, py);
                float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                Color c = fill;
                if (style.outlineWidth > 0) {
                    float inner = std::clamp(0.5f - (d + style.outlineWidth), 0.0f, 1.0f);
                    c = Color::Lerp(style.outline, fill, inner);
                }
                // Transparent pixels keep the edge colour so bilinear filtering shows no dark fringe.
                img.Set(x, y, Rgba8::From(c.WithAlpha(c.a * coverage)));
            }
        }
    });
}

std::string StyleKey(const ShapeStyle& s) {
    auto c = [](Color k) { return Format("{0},{1},{2},{3}", k.r, k.g, k.b, k.a); };
    return Format("{0}|{1}|{2}|{3}|{4}", c(s.fill), s.gradient ? c(s.fillBottom) : std::string("-"), s.outlineWidth,
                  c(s.outline), 0);
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, Sprite> sprites;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

template <class Make>
Sprite Cached(const std::string& key, Make&& make) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.sprites.find(key);
    if (it != cache.sprites.end()) return it->second;
    Sprite s = make();
    cache.sprites.emplace(key, s);
    return s;
}

Distance IconDistance(IconShape shape, float size) {
    float u = size / 2;  // half extent; icons are drawn in [-u, u]
    switch (shape) {
        case IconShape::Check:
            return [u](float x, float y) {
                float t = u * 0.13f;
                return Union(Segment(x, y, {-u * 0.62f, u * 0.02f}, {-u * 0.18f, -u * 0.44f}, t),
                             Segment(x, y, {-u * 0.18f, -u * 0.44f}, {u * 0.66f, u * 0.50f}, t));
            };
        case IconShape::Cross:
            return [u](float x, float y) {
                float t = u * 0.13f, k = u * 0.55f;
                return Union(Segment(x, y, {-k, -k}, {k, k}, t), Segment(x, y, {-k, k}, {k, -k}, t));
            };
        case IconShape::Plus:
            return [u](float x, float y) {
                float t = u * 0.16f, k = u * 0.7f;
                return Union(RoundedBox(x, y, k, t, t * 0.5f), RoundedBox(x, y, t, k, t * 0.5f));
            };
        case IconShape::Padlock:
            return [u](float x, float y) {
                float body = RoundedBox(x, y + u * 0.28f, u * 0.68f, u * 0.52f, u * 0.14f);
                // Shackle: a half ring on top of two legs.
                float cy = u * 0.22f, r = u * 0.40f, t = u * 0.11f;
                float shackle = y > cy ? std::abs(Length(x, y - cy) - r) - t
                                       : std::min(Segment(x, y, {-r, cy}, {-r, -u * 0.1f}, t),
                                                  Segment(x, y, {r, cy}, {r, -u * 0.1f}, t));
                float hole = Union(Length(x, y + u * 0.18f) - u * 0.13f,
                                   RoundedBox(x, y + u * 0.40f, u * 0.05f, u * 0.18f, u * 0.04f));
                return Subtract(Union(body, shackle), hole);
            };
        case IconShape::Star: {
            std::vector<Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
                float r = (i % 2 == 0) ? u * 0.95f : u * 0.40f;
                pts.push_back({std::cos(a) * r, std::sin(a) * r - u * 0.05f});
            }
            return [pts](float x, float y) { return Polygon(x, y, pts); };
        }
        case IconShape::Heart:
            return [u](float x, float y) {
                // A heart in unit space, tip at (0, 0), top lobes near y = 1.
                float s = u * 1.55f;
                float px = std::abs(x) / s, py = (y + u * 0.8f) / s;
                auto dot2 = [](float a, float b) { return a * a + b * b; };
                float d;
                if (py + px > 1.0f) {
                    d = std::sqrt(dot2(px - 0.25f, py - 0.75f)) - std::sqrt(2.0f) / 4.0f;
                } else {
                    float m = 0.5f * std::max(px + py, 0.0f);
                    d = std::sqrt(std::min(dot2(px, py - 1.0f), dot2(px - m, py - m))) * (px - py > 0 ? 1.0f : -1.0f);
                }
                return d * s;
            };
        case IconShape::Gear:
            return [u](float x, float y) {
                float r = Length(x, y), a = std::atan2(y, x);
                // Eight teeth from a smoothed square wave around the rim.
                float wave = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
                float rim = u * 0.72f + u * 0.16f * wave;
                return Subtract(r - rim, r - u * 0.28f);
            };
        case IconShape::ArrowUp:
        case IconShape::ArrowDown:
        case IconShape::ArrowLeft:
        case IconShape::ArrowRight: {
            std::vector<Vec2> pts = {{-u * 0.22f, -u * 0.85f}, {u * 0.22f, -u * 0.85f}, {u * 0.22f, u * 0.05f},
                                     {u * 0.65f, u * 0.05f},   {0, u * 0.85f},          {-u * 0.65f, u * 0.05f},
                                     {-u * 0.22f, u * 0.05f}};
            float turn = shape == IconShape::ArrowUp ? 0 : shape == IconShape::ArrowLeft ? 90 : shape == IconShape::ArrowDown ? 180 : 270;
            float c = std::cos(turn * kDegToRad), s = std::sin(turn * kDegToRad);
            for (Vec2& p : pts) p = {c * p.x - s * p.y, s * p.x + c * p.y};
            return [pts](float x, float y) { return Polygon(x, y, pts); };
        }
    }
    return [](float, float) { return 1.0f; };
}

}  // namespace

std::string ToString(IconShape shape) {
    switch (shape) {
        case IconShape::Check: return "Check";
        case IconShape::Cross: return "Cross";
        case IconShape::Padlock: return "Padlock";
        case IconShape::Star: return "Star";
        case IconShape::Heart: return "Heart";
        case IconShape::Plus: return "Plus";
        case IconShape::Gear: return "Gear";
        case IconShape::ArrowUp: return "ArrowUp";
        case IconShape::ArrowDown: return "ArrowDown";
        case IconShape::ArrowLeft: return "ArrowLeft";
        case IconShape::ArrowRight: return "ArrowRight";
    }
    return "Unknown";
}

Sprite ProceduralSprites::RoundedRect(int width, int height, float radius, const ShapeStyle& style, float ppu) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    std::string key = Format("rect|{0}|{1}|{2}|{3}|{4}", width, height, radius, StyleKey(style), ppu);
    return Cached(key, [&] {
        float hw = width * 0.5f, hh = height * 0.5f;
        auto img = Rasterize(width, height, style, [=](float x, float y) { return RoundedBox(x, y, hw - 0.5f, hh - 0.5f, radius); });
        float b = std::ceil(radius + style.outlineWidth + 1);
        b = std::min(b, std::floor(std::min(width, height) * 0.5f));
        return Sprite::Create(img, ppu, {0.5f, 0.5f}, {b, b, b, b}, key);
    });
}

Sprite ProceduralSprites::Circle(int diameter, const ShapeStyle& style, float ppu) {
    diameter = std::max(diameter, 1);
    std::string key = Format("circle|{0}|{1}|{2}", diameter, StyleKey(style), ppu);
    return Cached(key, [&] {
        float r = diameter * 0.5f - 0.5f;
        auto img = Rasterize(diameter, diameter, style, [=](float x, float y) { return Length(x, y) - r; });
        return Sprite::Create(img, ppu, {0.5f, 0.5f}, {}, key);
    });
}

Sprite ProceduralSprites::Ring(int diameter, float thickness, const ShapeStyle& style, float ppu) {
    diameter = std::max(diameter, 1);
    std::string key = Format("ring|{0}|{1}|{2}|{3}", diameter, thickness, StyleKey(style), ppu);
    return Cached(key, [&] {
        float r = diameter * 0.5f - 0.5f - thickness * 0.5f, half = thickness * 0.5f;
        auto img = Rasterize(diameter, diameter, style, [=](float x, float y) { return std::abs(Length(x, y) - r) - half; });
        return Sprite::Create(img, ppu, {0.5f, 0.5f}, {}, key);
    });
}

Sprite ProceduralSprites::Icon(IconShape shape, int size, const ShapeStyle& style, float ppu) {
    size = std::max(size, 2);
    std::string key = Format("icon|{0}|{1}|{2}|{3}", ToString(shape), size, StyleKey(style), ppu);
    return Cached(key, [&] {
        auto img = Rasterize(size, size, style, IconDistance(shape, static_cast<float>(size)));
        return Sprite::Create(img, ppu, {0.5f, 0.5f}, {}, key);
    });
}

const Sprite& ProceduralSprites::SoftDot() {
    static const Sprite dot = [] {
        const int n = 32;
        auto img = std::make_shared<Image>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float d = Length(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) / (n * 0.5f);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                img->Set(x, y, Rgba8::From(Color{1, 1, 1, a * a * (3 - 2 * a)}));
            }
        return Sprite::Create(img, n, {0.5f, 0.5f}, {}, "softDot");
    }();
    return dot;
}

const Sprite& ProceduralSprites::White() {
    static const Sprite white = Sprite::Create(std::make_shared<Image>(4, 4, Rgba8{255, 255, 255, 255}), 4, {0.5f, 0.5f}, {}, "white");
    return white;
}

int ProceduralSprites::cachedCount() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return static_cast<int>(cache.sprites.size());
}

}  // namespace engine
