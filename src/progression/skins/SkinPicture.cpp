/*
 * Paints a background picture from a recipe of colours, a motif name and a seed. PaintInto lays a
 * vertical gradient, lets one motif blend its shapes over it and copies the result into the image
 * last. Motifs work on Canvas, a float buffer measured in picture widths, largely through two
 * tools: Disc for soft round glows and Below for layered bands. Their variation comes from one
 * Scatter, which moves on with every draw, so adding, removing or reordering a draw changes
 * whatever is drawn after it for the same seed.
 */
#include "src/progression/skins/SkinPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace KelvadoPuzzle {
namespace {

constexpr float kPi = 3.14159265f;

float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

engine::Color Mix(engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

engine::Color Darker(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A small deterministic generator, so a recipe always paints the same picture.
class Scatter {
public:
    explicit Scatter(int seed) : _state(static_cast<std::uint32_t>(seed) * 2654435761u + 12345u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Gives steps of 0.00001 from 0 up to 0.99999, so 1 is never reached.
        return static_cast<float>(_state % 100000u) / 100000.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t _state;
};

struct SoftDisc {
    float x, y, radius, alpha;
    engine::Color colour;
    float softness;  // fraction of the radius that fades out
};

// The canvas the motifs paint on: straight colours per pixel, coordinates in picture widths
// (x across 0..1, y down 0..height/width), so shapes keep their proportions at any size.
class Canvas {
public:
    // Holds a reference to the image, which must outlive the canvas. Blends gather in float pixels
    // and are converted to Rgba8 only in Store.
    Canvas(engine::Image& image) : _image(image), _w(image.width()), _h(image.height()), _pixels(std::size_t(_w) * _h) {}

    int width() const { return _w; }
    int height() const { return _h; }
    float aspect() const { return static_cast<float>(_h) / static_cast<float>(_w); }
    // The half samples pixel centres: at a width of 100, pixel 0 lies at 0.005 and pixel 99 at
    // 0.995.
    float X(int px) const { return (px + 0.5f) / _w; }
    float Y(int py) const { return (py + 0.5f) / _w; }
    // Vertical position as a fraction of the height, 0 at the top.
    float V(int py) const { return (py + 0.5f) / _h; }

    engine::Color& At(int px, int py) { return _pixels[std::size_t(py) * _w + px]; }
    void Blend(int px, int py, engine::Color c, float alpha) {
        engine::Color& dst = At(px, py);
        dst = Mix(dst, c, alpha * c.a);
    }

    void Gradient(engine::Color top, engine::Color bottom) {
        for (int py = 0; py < _h; ++py) {
            float v = V(py);
            engine::Color c = Mix(top, bottom, v * v * (3 - 2 * v));
            for (int px = 0; px < _w; ++px) At(px, py) = c;
        }
    }

    // The box is clipped to the picture, so a centre may lie outside it. Radius 0.5 with softness
    // 0.4 is solid up to 0.3; at 0.4, halfway through the fade, the weight is 0.5. Softness 1
    // fades from the centre outwards.
    void Disc(const SoftDisc& d) {
        int x0 = std::max(0, static_cast<int>((d.x - d.radius) * _w) - 1);
        int x1 = std::min(_w - 1, static_cast<int>((d.x + d.radius) * _w) + 1);
        int y0 = std::max(0, static_cast<int>((d.y - d.radius) * _w) - 1);
        int y1 = std::min(_h - 1, static_cast<int>((d.y + d.radius) * _w) + 1);
        float inner = d.radius * (1 - d.softness);
        for (int py = y0; py <= y1; ++py) {
            for (int px = x0; px <= x1; ++px) {
                float dist = std::hypot(X(px) - d.x, Y(py) - d.y);
                if (dist >= d.radius) continue;
                float a = dist <= inner ? 1.0f : 1.0f - Smooth(inner, d.radius, dist);
                Blend(px, py, d.colour, a * d.alpha);
            }
        }
    }

    // Fills everything below the curve y(x) (in picture widths), with an anti-aliased edge.
    template <class Curve, class Shade>
    void Below(Curve curve, Shade shade) {
        for (int px = 0; px < _w; ++px) {
            float edge = curve(X(px));
            for (int py = std::max(0, static_cast<int>(edge * _w) - 1); py < _h; ++py) {
                // Coverage in pixels: a centre on the curve gives 0.5, half a pixel lower gives 1,
                // half a pixel higher 0. Edge pixels can therefore pass the shade a slightly
                // negative depth, which Smooth clamps in the shades used here.
                float cover = std::clamp((Y(py) - edge) * _w + 0.5f, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Blend(px, py, shade(X(px), Y(py) - edge), cover);
            }
        }
    }

    void Store() {
        for (int py = 0; py < _h; ++py)
            for (int px = 0; px < _w; ++px) _image.Set(px, py, engine::Rgba8::From(At(px, py).WithAlpha(1)));
    }

private:
    engine::Image& _image;
    int _w, _h;
    std::vector<engine::Color> _pixels;
};

engine::Color Hex(const std::string& hex) { return engine::Color::FromHex(hex.c_str()); }

void Stars(Canvas& c, const SkinPicture& p, Scatter& r, int count) {
    for (int i = 0; i < count; ++i) {
        float size = r.Range(0.002f, 0.007f);
        // Braces evaluate their values from left to right, which fixes the order of the draws;
        // function arguments in parentheses would not.
        c.Disc({r.Next(), r.Range(0, c.aspect() * 0.75f), size, r.Range(0.35f, 0.9f), Hex(p.accent2), 0.7f});
    }
}

void PaintStars(Canvas& c, const SkinPicture& p, Scatter& r) {
    for (int i = 0; i < 6; ++i)
        c.Disc({r.Next(), r.Range(0.1f, c.aspect() - 0.1f), r.Range(0.25f, 0.5f), r.Range(0.08f, 0.16f), Hex(p.accent), 1});
    Stars(c, p, r, 90);
    // A soft glow along the bottom, where the board's lowest boxes stand.
    c.Disc({0.5f, c.aspect() + 0.25f, 0.9f, 0.22f, Hex(p.accent), 1});
}

void PaintWaves(Canvas& c, const SkinPicture& p, Scatter& r) {
    c.Disc({0.72f, 0.35f, 0.45f, 0.18f, Hex(p.accent2), 1});
    const int bands = 6;
    for (int k = 0; k < bands; ++k) {
        // The bands start between 0.42 and 0.895 of the height, and each is painted over the lower
        // part of those before it, so the later ones read as nearer.
        float base = c.aspect() * (0.42f + 0.095f * k);
        float amp = 0.018f + 0.006f * k, freq = r.Range(1.2f, 2.2f), phase = r.Next();
        engine::Color colour = Mix(Hex(p.accent), Darker(Hex(p.bottom), 0.8f), static_cast<float>(k) / bands);
        c.Below([=](float x) { return base + amp * std::sin(2 * kPi * (x * freq + phase)); },
                [=](float, float depth) { return Mix(Mix(colour, Hex(p.accent2), 0.35f), colour, Smooth(0, 0.012f, depth)); });
    }
}

void PaintHills(Canvas& c, const SkinPicture& p, Scatter& r) {
    c.Disc({0.68f, c.aspect() * 0.3f, 0.16f, 0.9f, Hex(p.accent2), 0.35f});
    c.Disc({0.68f, c.aspect() * 0.3f, 0.55f, 0.2f, Hex(p.accent2), 1});
    const int layers = 4;
    for (int k = 0; k < layers; ++k) {
        float base = c.aspect() * (0.55f + 0.1f * k);
        float a1 = 0.05f - 0.006f * k, f1 = r.Range(0.6f, 1.1f), p1 = r.Next();
        float a2 = 0.02f, f2 = r.Range(1.8f, 2.8f), p2 = r.Next();
        // Dividing by layers - 1 lets the last hill reach the full dark shade, where the waves
        // stop at 5/6 of the way.
        engine::Color colour = Mix(Hex(p.accent), Darker(Hex(p.accent), 0.45f), static_cast<float>(k) / (layers - 1));
        c.Below([=](float x) { return base + a1 * std::sin(2 * kPi * (x * f1 + p1)) + a2 * std::sin(2 * kPi * (x * f2 + p2)); },
                [=](float, float depth) { return Mix(colour, Darker(colour, 0.85f), Smooth(0, 0.3f, depth)); });
    }
}

void PaintBokeh(Canvas& c, const SkinPicture& p, Scatter& r) {
    for (int i = 0; i < 30; ++i) {
        float radius = r.Range(0.04f, 0.16f);
        engine::Color colour = Hex(i % 2 ? p.accent : p.accent2);
        SoftDisc disc{r.Next(), r.Range(0, c.aspect()), radius, r.Range(0.07f, 0.2f), colour, 0.25f};
        c.Disc(disc);
        // A smaller, fainter disc on the same centre strengthens the middle; it reuses the first
        // disc's values, so it takes no draws.
        c.Disc({disc.x, disc.y, radius * 0.55f, disc.alpha * 0.6f, colour, 0.9f});
    }
}

void PaintAurora(Canvas& c, const SkinPicture& p, Scatter& r) {
    Stars(c, p, r, 70);
    for (int k = 0; k < 3; ++k) {
        float centre = c.aspect() * (0.22f + 0.12f * k), width = 0.07f + 0.02f * k;
        float f1 = r.Range(0.7f, 1.3f), p1 = r.Next(), f2 = r.Range(2, 3.5f), p2 = r.Next();
        engine::Color colour = Mix(Hex(p.accent), Hex(p.accent2), k * 0.5f);
        for (int px = 0; px < c.width(); ++px) {
            float x = c.X(px);
            float mid = centre + 0.08f * std::sin(2 * kPi * (x * f1 + p1)) + 0.03f * std::sin(2 * kPi * (x * f2 + p2));
            // Stays between 0.2 and 1, so the folds dim the light but never cut it.
            float curtain = 0.6f + 0.4f * std::sin(x * 70 + 6 * p2) * std::sin(x * 23 + 3 * p1);
            for (int py = 0; py < c.height(); ++py) {
                float d = (c.Y(py) - mid) / width;
                // Sharper above, long rays trailing downwards.
                float glow = d < 0 ? std::exp(-d * d * 4) : std::exp(-d * 0.9f);
                // One width above the middle the glow is e^-4 = 0.018, one width below it is still
                // e^-0.9 = 0.41. The cut-off skips pixels beyond about 1.07 widths above and 5.1
                // below.
                if (glow < 0.01f) continue;
                c.Blend(px, py, colour, 0.45f * glow * curtain);
            }
        }
    }
}

void PaintStripes(Canvas& c, const SkinPicture& p, Scatter& r) {
    const float period = 0.16f;
    for (int py = 0; py < c.height(); ++py) {
        for (int px = 0; px < c.width(); ++px) {
            // x + y is constant along a diagonal. A sum of 0.2 gives 1.25 periods, so s = 0.25,
            // inside the band; 0.28 gives s = 0.75, in the gap.
            float s = std::fmod((c.X(px) + c.Y(py)) / period, 1.0f);
            float band = Smooth(0.0f, 0.04f, s) * (1 - Smooth(0.46f, 0.5f, s));
            c.Blend(px, py, Hex(p.accent), 0.14f * band);
        }
    }
    for (int i = 0; i < 5; ++i)
        c.Disc({r.Next(), r.Range(0, c.aspect()), r.Range(0.2f, 0.4f), r.Range(0.12f, 0.2f), Hex(p.accent2), 1});
}

void PaintDunes(Canvas& c, const SkinPicture& p, Scatter& r) {
    c.Disc({0.3f, c.aspect() * 0.25f, 0.12f, 0.85f, Hex(p.accent2), 0.4f});
    c.Disc({0.3f, c.aspect() * 0.25f, 0.6f, 0.18f, Hex(p.accent2), 1});
    const int layers = 4;
    for (int k = 0; k < layers; ++k) {
        float base = c.aspect() * (0.5f + 0.12f * k), amp = 0.06f - 0.008f * k;
        float freq = r.Range(0.8f, 1.4f), phase = r.Next();
        engine::Color colour = Mix(Hex(p.accent), Darker(Hex(p.bottom), 0.75f), static_cast<float>(k) / (layers - 1));
        // A dune's crest leans: a sharpened sine with its lit face towards the sun.
        auto crest = [=](float x) {
            // y grows downwards, so a positive s lifts the crest by up to amp while a trough sinks
            // by only half of that. The branch also keeps std::pow from a negative base, which
            // with this exponent yields NaN.
            float s = std::sin(2 * kPi * (x * freq + phase));
            return base - amp * (s > 0 ? std::pow(s, 0.6f) : s * 0.5f);
        };
        c.Below(crest, [=](float x, float depth) {
            // Faces rising towards the right catch the light, with a soft turn at the crest.
            float slope = crest(x + 0.004f) - crest(x - 0.004f);
            // A face rising to the right has a falling y, hence the minus sign; level ground gets
            // 0.5.
            float light = Smooth(-0.0015f, 0.0015f, -slope);
            engine::Color lit = Mix(Darker(colour, 0.88f), Mix(colour, Hex(p.accent2), 0.15f), light);
            return Mix(lit, colour, Smooth(0, 0.2f, depth));
        });
    }
}

void PaintRipples(Canvas& c, const SkinPicture& p, Scatter& r) {
    const float cx = r.Range(0.3f, 0.7f), cy = c.aspect() * r.Range(0.3f, 0.45f), period = 0.11f;
    for (int py = 0; py < c.height(); ++py) {
        for (int px = 0; px < c.width(); ++px) {
            float d = std::hypot(c.X(px) - cx, c.Y(py) - cy);
            // Peaks where d is a multiple of 0.11. The sixth power thins the rings: a quarter
            // period off a peak leaves 0.5^6 = 0.016.
            float ring = std::pow(0.5f + 0.5f * std::cos(2 * kPi * d / period), 6.0f);
            float fade = std::exp(-d * 1.6f);
            c.Blend(px, py, Mix(Hex(p.accent), Hex(p.accent2), d), 0.22f * ring * fade);
        }
    }
    c.Disc({cx, cy, 0.35f, 0.25f, Hex(p.accent2), 1});
}

}  // namespace

void SkinPictures::PaintInto(engine::Image& image, const SkinPicture& picture) {
    // The canvas coordinates divide by the width and height, which an empty image may not have.
    if (image.empty()) return;
    Canvas canvas(image);
    canvas.Gradient(Hex(picture.top), Hex(picture.bottom));
    Scatter scatter(picture.seed);
    const std::string& m = picture.motif;
    // An unknown motif name matches nothing and leaves the plain gradient.
    if (m == "stars") PaintStars(canvas, picture, scatter);
    else if (m == "waves") PaintWaves(canvas, picture, scatter);
    else if (m == "hills") PaintHills(canvas, picture, scatter);
    else if (m == "bokeh") PaintBokeh(canvas, picture, scatter);
    else if (m == "aurora") PaintAurora(canvas, picture, scatter);
    else if (m == "stripes") PaintStripes(canvas, picture, scatter);
    else if (m == "dunes") PaintDunes(canvas, picture, scatter);
    else if (m == "ripples") PaintRipples(canvas, picture, scatter);
    canvas.Store();
}

engine::Sprite SkinPictures::Paint(const SkinPicture& picture, std::string name) {
    // The recipe is captured by value because painting runs later, when the caller's may be gone.
    auto image = engine::Image::Painted(Width, Height, [picture](engine::Image& img) { PaintInto(img, picture); });
    return engine::Sprite::Create(std::move(image), PixelsPerUnit, {0.5f, 0.5f}, {}, std::move(name));
}

}  // namespace KelvadoPuzzle
