/*
 * Builds sprites from parameters alone. A factory method clamps its size, writes the parameters
 * into a text key and asks Cached for the sprite; on a miss it passes a signed distance function
 * to Rasterize, which turns distance into coverage, outline and gradient. The shapes are put
 * together from a few primitives, joined with min and cut with max, in pixels around the image
 * centre. The cache is one map for the whole process, behind a mutex. SoftDot and White stay
 * outside it, each in its own function static.
 */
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

// hw and hh are half extents that include the rounding. The point is folded into one quadrant,
// measured against a box shrunk by r, and r is taken off at the end. With hw = hh = 10 and r = 2,
// the point (12, 0) gives qx = 4 and qy = -8, so 4 + 0 - 2 = 2 pixels outside.
float RoundedBox(float px, float py, float hw, float hh, float r) {
    float qx = std::abs(px) - hw + r, qy = std::abs(py) - hh + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A stroke with round ends; radius is half its width. h is the nearest point's position along a to
// b, held to 0..1 so that points past an end measure to that end. a and b must differ, because
// their squared distance is the divisor.
float Segment(float px, float py, Vec2 a, Vec2 b, float radius) {
    Vec2 pa{px - a.x, py - a.y}, ba = b - a;
    float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return Length(pa.x - ba.x * h, pa.y - ba.y * h) - radius;
}

// Exact distance to a closed polygon (even-odd sign).
float Polygon(float px, float py, const std::vector<Vec2>& v) {
    // Distances stay squared until the return, so one square root serves all the edges. v must
    // hold at least one point, as the first one seeds the minimum.
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w{px - v[i].x, py - v[i].y};
        float h = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
        Vec2 b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, b.x * b.x + b.y * b.y);
        bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // All three true or all three false means that this edge crosses the horizontal line
        // through the point on one particular side of it. Each crossing flips the sign, so an odd
        // number ends negative, which is inside. The points may therefore run in either direction.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A point inside either shape has a negative minimum, so it is inside the result.
float Union(float a, float b) { return std::min(a, b); }

// A band of a circle between two angles (degrees, counter-clockwise from `from` to `to`),
// with round ends.
float Arc(float px, float py, Vec2 c, float r, float t, float from, float to) {
    // atan2 gives -180..180, and the loop lifts the angle to the first equal one at or above from.
    // With from = -90 and to = 200, a point at -170 becomes 190 and counts as on the band.
    float a = std::atan2(py - c.y, px - c.x) / kDegToRad;
    while (a < from) a += 360;
    // t is half the band's width, measured to both sides of radius r.
    if (a <= to) return std::abs(Length(px - c.x, py - c.y) - r) - t;
    auto end = [&](float deg) {
        Vec2 e{c.x + std::cos(deg * kDegToRad) * r, c.y + std::sin(deg * kDegToRad) * r};
        return Length(px - e.x, py - e.y) - t;
    };
    // In the gap between the angles the nearer of two discs of radius t decides, which forms the
    // round ends.
    return std::min(end(from), end(to));
}
// Inside a and outside b. A point 3 deep in a and 1 deep in b gives max(-3, 1) = 1, so it is cut
// away.
float Subtract(float a, float b) { return std::max(a, -b); }

using Distance = std::function<float(float x, float y)>;  // shape-centred pixels, y up

Color Over(Color top, Color bottom, float t) { return Color::Lerp(top, bottom, std::clamp(t, 0.0f, 1.0f)); }

// Samples the distance at each pixel centre: coverage from the distance (one pixel of
// anti-aliasing), the outline band inside the edge, and the gradient from top to bottom. The
// pixels are painted when first used: much of the art a scene builds is on pages not yet shown.
std::shared_ptr<Image> Rasterize(int w, int h, const ShapeStyle& style, const Distance& dist) {
    // The painter can run long after this call has returned, so it copies the style and the
    // distance function instead of referring to them.
    return Image::Painted(std::max(w, 1), std::max(h, 1), [w, h, style, dist](Image& img) {
        for (int y = 0; y < img.height(); ++y) {
            // Runs from 0 in the top row to 1 in the bottom row. A single row would divide by
            // zero, so it takes the top colour.
            float t = img.height() > 1 ? static_cast<float>(y) / static_cast<float>(img.height() - 1) : 0;
            Color fill = style.gradient ? Over(style.fill, style.fillBottom, t) : style.fill;
            for (int x = 0; x < img.width(); ++x) {
                // Moves the pixel centre to centred coordinates and flips y, since row 0 is the
                // top. With w = 4 the columns lie at -1.5, -0.5, 0.5 and 1.5.
                float px = x + 0.5f - w * 0.5f, py = h * 0.5f - (y + 0.5f);
                float d = dist(px, py);
                // A centre half a pixel inside the edge is fully covered, one on the edge is half
                // covered, and one half a pixel outside gets nothing.
                float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                Color c = fill;
                if (style.outlineWidth > 0) {
                    // The same ramp moved inwards by the outline width. With a width of 2, d = -1
                    // gives 0 (all outline), d = -2 gives 0.5 and d = -3 gives 1 (all fill).
                    float inner = std::clamp(0.5f - (d + style.outlineWidth), 0.0f, 1.0f);
                    c = Color::Lerp(style.outline, fill, inner);
                }
                // Transparent pixels keep the edge colour so bilinear filtering shows no dark fringe.
                img.Set(x, y, Rgba8::From(c.WithAlpha(c.a * coverage)));
            }
        }
    });
}

// fillBottom enters the key only when the gradient is on, so styles that differ just in an unused
// bottom colour share a sprite. A new style field that affects the pixels must be added here, or
// Cached returns a sprite made for another style.
std::string StyleKey(const ShapeStyle& s) {
    auto c = [](Color k) { return Format("{0},{1},{2},{3}", k.r, k.g, k.b, k.a); };
    return Format("{0}|{1}|{2}|{3}|{4}", c(s.fill), s.gradient ? c(s.fillBottom) : std::string("-"), s.outlineWidth,
                  c(s.outline), 0);
}

// The mutex guards the map. No code erases entries, so each distinct key keeps its sprite for the
// life of the process.
struct Cache {
    std::mutex mutex;
    std::map<std::string, Sprite> sprites;
};

// A function static is built on first use, even when several threads arrive together, so sprites
// can be requested during static initialisation too.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The lock is held while make runs, so two threads asking for the same key cannot both build it.
// For the same reason make must not request another cached sprite: std::mutex is not recursive and
// the thread would block itself. The key has to contain everything that make's result depends on.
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

// Returns the icon as a function that owns all it needs, because Rasterize keeps it until the
// pixels are painted. Coordinates and widths are fractions of u, so an icon keeps its proportions
// at any size: at size 64, u is 32 and the strokes of Check are 2 * 0.13 * 32 = 8.3 pixels wide.
Distance IconDistance(IconShape shape, float size) {
    float u = size / 2;  // half extent; icons are drawn in [-u, u]
    switch (shape) {
        case IconShape::Check:
            return [u](float x, float y) {
                float t = u * 0.13f;
                // Both strokes share the point (-0.18u, -0.44u), so their round ends merge into a
                // smooth corner.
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
                // Adding to y moves a shape down: the body is centred at -0.28u and reaches from
                // -0.80u to 0.24u.
                float body = RoundedBox(x, y + u * 0.28f, u * 0.68f, u * 0.52f, u * 0.14f);
                // Shackle: a half ring on top of two legs.
                float cy = u * 0.22f, r = u * 0.40f, t = u * 0.11f;
                // The ring is used only above cy = 0.22u, just under the body's top at 0.24u, so
                // the change from ring to legs is hidden inside the body.
                float shackle = y > cy ? std::abs(Length(x, y - cy) - r) - t
                                       : std::min(Segment(x, y, {-r, cy}, {-r, -u * 0.1f}, t),
                                                  Segment(x, y, {r, cy}, {r, -u * 0.1f}, t));
                // A disc and a slot that overlap between -0.31u and -0.22u, so the keyhole is one
                // opening.
                float hole = Union(Length(x, y + u * 0.18f) - u * 0.13f,
                                   RoundedBox(x, y + u * 0.40f, u * 0.05f, u * 0.18f, u * 0.04f));
                return Subtract(Union(body, shackle), hole);
            };
        case IconShape::Star: {
            std::vector<Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart, starting straight up and alternating between the
                // outer and the inner radius.
                float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
                float r = (i % 2 == 0) ? u * 0.95f : u * 0.40f;
                // The tip reaches 0.95u up but the lower points only 0.77u down, so the star is
                // lowered a little to look centred.
                pts.push_back({std::cos(a) * r, std::sin(a) * r - u * 0.05f});
            }
            return [pts](float x, float y) { return Polygon(x, y, pts); };
        }
        case IconShape::Heart:
            return [u](float x, float y) {
                // A heart in unit space, tip at (0, 0), top lobes near y = 1.
                float s = u * 1.55f;
                // abs folds the heart onto its right half, and the tip lands at y = -0.8u. One
                // unit is s pixels.
                float px = std::abs(x) / s, py = (y + u * 0.8f) / s;
                auto dot2 = [](float a, float b) { return a * a + b * b; };
                float d;
                if (py + px > 1.0f) {
                    // Above the line x + y = 1 the nearest edge is the lobe, a circle of radius
                    // 0.354 around (0.25, 0.75).
                    d = std::sqrt(dot2(px - 0.25f, py - 0.75f)) - std::sqrt(2.0f) / 4.0f;
                } else {
                    // m is the foot of the perpendicular on the diagonal x = y, the heart's
                    // straight side, and stops at the tip.
                    float m = 0.5f * std::max(px + py, 0.0f);
                    // Takes the nearer of the notch at (0, 1) and the straight side. Points right
                    // of the diagonal are outside.
                    d = std::sqrt(std::min(dot2(px, py - 1.0f), dot2(px - m, py - m))) * (px - py > 0 ? 1.0f : -1.0f);
                }
                // Back to pixels; in unit space the one-pixel edge ramp in Rasterize would blur
                // the whole icon.
                return d * s;
            };
        case IconShape::Gear:
            return [u](float x, float y) {
                float r = Length(x, y), a = std::atan2(y, x);
                // Eight teeth from a smoothed square wave around the rim.
                float wave = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
                // The rim swings between 0.56u in the gaps and 0.88u on the teeth.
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
            // Turns are counter-clockwise because y points up: at 90 degrees the tip (0, 0.85u)
            // moves to (-0.85u, 0), which is left.
            float turn = shape == IconShape::ArrowUp ? 0 : shape == IconShape::ArrowLeft ? 90 : shape == IconShape::ArrowDown ? 180 : 270;
            float c = std::cos(turn * kDegToRad), s = std::sin(turn * kDegToRad);
            // The braces build a complete new point before the assignment, so both terms read the
            // old x and y.
            for (Vec2& p : pts) p = {c * p.x - s * p.y, s * p.x + c * p.y};
            return [pts](float x, float y) { return Polygon(x, y, pts); };
        }

        case IconShape::Coin: {
            // A disc with an engraved ring and star: the outline colour shows in the grooves.
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
                float r = (i % 2 == 0) ? u * 0.46f : u * 0.2f;
                star.push_back({std::cos(a) * r, std::sin(a) * r - u * 0.03f});
            }
            return [u, star](float x, float y) {
                float groove = Union(std::abs(Length(x, y) - u * 0.7f) - u * 0.035f, Polygon(x, y, star));
                // The grooves count as outside the disc and get no coverage. A style with an
                // outline colours the metal along each cut.
                return Subtract(Length(x, y) - u * 0.92f, groove);
            };
        }
        case IconShape::UndoArrow:
            return [u](float x, float y) {
                Vec2 c{u * 0.12f, -u * 0.05f};
                float arc = Arc(x, y, c, u * 0.5f, u * 0.13f, -90, 180);
                // The head sits on the arc's 180 degree end: centre 0.12u less radius 0.5u gives x
                // = -0.38u, which is also the x of the tip. Moving the arc means moving these
                // points.
                std::vector<Vec2> head = {{-u * 0.72f, -u * 0.02f}, {-u * 0.04f, -u * 0.02f}, {-u * 0.38f, -u * 0.52f}};
                return Union(arc, Polygon(x, y, head));
            };
        case IconShape::ShuffleArrows:
            return [u](float x, float y) {
                float t = u * 0.1f;
                // The lines stop at x = 0.35u, past the heads' bases at 0.25u, so the heads cover
                // their round ends.
                float lines = Union(Segment(x, y, {-u * 0.75f, -u * 0.5f}, {u * 0.35f, u * 0.5f}, t),
                                    Segment(x, y, {-u * 0.75f, u * 0.5f}, {u * 0.35f, -u * 0.5f}, t));
                std::vector<Vec2> up = {{u * 0.25f, u * 0.82f}, {u * 0.88f, u * 0.5f}, {u * 0.25f, u * 0.18f}};
                std::vector<Vec2> down = {{u * 0.25f, -u * 0.18f}, {u * 0.88f, -u * 0.5f}, {u * 0.25f, -u * 0.82f}};
                return Union(lines, Union(Polygon(x, y, up), Polygon(x, y, down)));
            };
        case IconShape::Drop:
            return [u](float x, float y) {
                // The lower corners are 0.53u from the disc's centre, within its radius of 0.56u,
                // so no corner sticks out at the sides.
                std::vector<Vec2> tip = {{0, u * 0.9f}, {-u * 0.5f, -u * 0.12f}, {u * 0.5f, -u * 0.12f}};
                return Union(Length(x, y + u * 0.3f) - u * 0.56f, Polygon(x, y, tip));
            };
        case IconShape::AddBox:
            return [u](float x, float y) {
                float frame = Subtract(RoundedBox(x, y, u * 0.82f, u * 0.82f, u * 0.2f), RoundedBox(x, y, u * 0.6f, u * 0.6f, u * 0.08f));
                float t = u * 0.11f, k = u * 0.38f;
                float plus = Union(RoundedBox(x, y, k, t, t * 0.5f), RoundedBox(x, y, t, k, t * 0.5f));
                // The plus is joined after the frame's middle has been cut out; joined earlier, it
                // would be cut away as well.
                return Union(frame, plus);
            };
        case IconShape::House:
            return [u](float x, float y) {
                std::vector<Vec2> roof = {{-u * 0.92f, u * 0.02f}, {0, u * 0.88f}, {u * 0.92f, u * 0.02f}};
                float body = RoundedBox(x, y + u * 0.42f, u * 0.6f, u * 0.46f, u * 0.06f);
                // The door reaches down to -0.9u, below the body's bottom at -0.88u, so it opens
                // through the lower edge with no sill.
                float door = RoundedBox(x, y + u * 0.6f, u * 0.16f, u * 0.3f, u * 0.05f);
                return Subtract(Union(Polygon(x, y, roof), body), door);
            };
        case IconShape::Bag:
            return [u](float x, float y) {
                float body = RoundedBox(x, y + u * 0.22f, u * 0.72f, u * 0.62f, u * 0.16f);
                // Below 0.36u the huge distance makes Union ignore the handle. The body's top is
                // at 0.40u, so it covers the ring's cut ends.
                float handle = y > u * 0.36f ? std::abs(Length(x, y - u * 0.36f) - u * 0.34f) - u * 0.09f : 1e9f;
                return Union(body, handle);
            };
        case IconShape::Frame:
            return [u](float x, float y) {
                float frame = Subtract(RoundedBox(x, y, u * 0.9f, u * 0.74f, u * 0.1f), RoundedBox(x, y, u * 0.7f, u * 0.54f, u * 0.02f));
                std::vector<Vec2> hill = {{-u * 0.62f, -u * 0.46f}, {-u * 0.18f, u * 0.18f}, {u * 0.26f, -u * 0.46f}};
                std::vector<Vec2> hill2 = {{u * 0.0f, -u * 0.46f}, {u * 0.34f, u * 0.0f}, {u * 0.64f, -u * 0.46f}};
                float sun = Length(x - u * 0.36f, y - u * 0.26f) - u * 0.12f;
                return Union(frame, Union(Union(Polygon(x, y, hill), Polygon(x, y, hill2)), sun));
            };
        case IconShape::Speaker:
            return [u](float x, float y) {
                std::vector<Vec2> cone = {{-u * 0.78f, u * 0.26f}, {-u * 0.4f, u * 0.26f}, {-u * 0.02f, u * 0.64f},
                                          {-u * 0.02f, -u * 0.64f}, {-u * 0.4f, -u * 0.26f}, {-u * 0.78f, -u * 0.26f}};
                // Each arc spans the right-hand side only: a point at -170 degrees is lifted to
                // 190, past the end angle, and measures to the round ends.
                float waves = Union(Arc(x, y, {-u * 0.05f, 0}, u * 0.36f, u * 0.07f, -45, 45),
                                    Arc(x, y, {-u * 0.05f, 0}, u * 0.66f, u * 0.07f, -48, 48));
                return Union(Polygon(x, y, cone), waves);
            };
        case IconShape::Note:
            return [u](float x, float y) {
                // Scaling x by 0.85 widens the head to 0.31u either side against 0.26u up and
                // down. Sideways the value is then slightly less than the true distance, which
                // softens those edges a little.
                float head = Length((x + u * 0.22f) * 0.85f, y + u * 0.52f) - u * 0.26f;
                float stem = Segment(x, y, {u * 0.06f, -u * 0.5f}, {u * 0.06f, u * 0.82f}, u * 0.08f);
                float flag = Segment(x, y, {u * 0.06f, u * 0.82f}, {u * 0.5f, u * 0.34f}, u * 0.09f);
                return Union(head, Union(stem, flag));
            };
        case IconShape::Phone:
            return [u](float x, float y) {
                // The opening is lowered by 0.04u, leaving 0.28u of the body above it and 0.20u
                // below.
                float body = Subtract(RoundedBox(x, y, u * 0.38f, u * 0.78f, u * 0.12f), RoundedBox(x, y + u * 0.04f, u * 0.26f, u * 0.54f, u * 0.03f));
                float t = u * 0.06f;
                float marks = Union(Union(Segment(x, y, {-u * 0.6f, -u * 0.3f}, {-u * 0.6f, u * 0.3f}, t),
                                          Segment(x, y, {u * 0.6f, -u * 0.3f}, {u * 0.6f, u * 0.3f}, t)),
                                    Union(Segment(x, y, {-u * 0.82f, -u * 0.16f}, {-u * 0.82f, u * 0.16f}, t),
                                          Segment(x, y, {u * 0.82f, -u * 0.16f}, {u * 0.82f, u * 0.16f}, t)));
                return Union(body, marks);
            };
        case IconShape::Question:
            return [u](float x, float y) {
                float t = u * 0.14f;
                // The arc starts at its lowest point, 0.32u - 0.36u = -0.04u, exactly where the
                // stem begins, and runs counter-clockwise over the top to just below the left
                // side.
                float hook = Arc(x, y, {0, u * 0.32f}, u * 0.36f, t, -90, 200);
                float stem = Segment(x, y, {0, -u * 0.04f}, {0, -u * 0.3f}, t);
                float dot = Length(x, y + u * 0.68f) - u * 0.15f;
                return Union(Union(hook, stem), dot);
            };
        case IconShape::Disc:
            return [u](float x, float y) { return Length(x, y) - u * 0.8f; };
        case IconShape::Square:
            return [u](float x, float y) { return RoundedBox(x, y, u * 0.7f, u * 0.7f, u * 0.1f); };
        case IconShape::Triangle: {
            std::vector<Vec2> pts = {{0, u * 0.85f}, {-u * 0.9f, -u * 0.7f}, {u * 0.9f, -u * 0.7f}};
            return [pts](float x, float y) { return Polygon(x, y, pts); };
        }
        case IconShape::Diamond: {
            std::vector<Vec2> pts = {{0, u * 0.92f}, {-u * 0.7f, 0}, {0, -u * 0.92f}, {u * 0.7f, 0}};
            return [pts](float x, float y) { return Polygon(x, y, pts); };
        }
        case IconShape::Ring:
            // The band reaches from 0.4u to 0.8u.
            return [u](float x, float y) { return std::abs(Length(x, y) - u * 0.6f) - u * 0.2f; };
        case IconShape::Bar:
            return [u](float x, float y) { return RoundedBox(x, y, u * 0.85f, u * 0.26f, u * 0.08f); };
    }
    // A value outside the enum is outside everywhere, which paints a fully transparent icon.
    return [](float, float) { return 1.0f; };
}

}  // namespace

// Icon puts these names into its cache key, so they must differ: two shapes with the same text, or
// two left to fall through to "Unknown", would share whichever sprite was made first.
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
        case IconShape::Coin: return "Coin";
        case IconShape::UndoArrow: return "UndoArrow";
        case IconShape::ShuffleArrows: return "ShuffleArrows";
        case IconShape::Drop: return "Drop";
        case IconShape::AddBox: return "AddBox";
        case IconShape::House: return "House";
        case IconShape::Bag: return "Bag";
        case IconShape::Frame: return "Frame";
        case IconShape::Speaker: return "Speaker";
        case IconShape::Note: return "Note";
        case IconShape::Phone: return "Phone";
        case IconShape::Question: return "Question";
        case IconShape::Disc: return "Disc";
        case IconShape::Square: return "Square";
        case IconShape::Triangle: return "Triangle";
        case IconShape::Diamond: return "Diamond";
        case IconShape::Ring: return "Ring";
        case IconShape::Bar: return "Bar";
    }
    return "Unknown";
}

Sprite ProceduralSprites::RoundedRect(int width, int height, float radius, const ShapeStyle& style, float ppu) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The corners can take at most half the shorter side. Clamping comes before the key is built,
    // so on a 40 by 40 box the radii 20 and 50 give the same key and one sprite.
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    std::string key = Format("rect|{0}|{1}|{2}|{3}|{4}", width, height, radius, StyleKey(style), ppu);
    // Cached runs this before it returns, so references to the locals hold. The distance function
    // within copies its values, because painting may come later.
    return Cached(key, [&] {
        float hw = width * 0.5f, hh = height * 0.5f;
        // Half a pixel is left at each side for the soft edge. At width 10 the half extent is 4.5,
        // so the outermost pixel centres lie on the edge and get half coverage.
        auto img = Rasterize(width, height, style, [=](float x, float y) { return RoundedBox(x, y, hw - 0.5f, hh - 0.5f, radius); });
        // Radius 8 with an outline of 2 gives borders of 11 pixels, one more than the corner
        // itself.
        float b = std::ceil(radius + style.outlineWidth + 1);
        // Opposite borders must not overlap, so a box 20 pixels high gets at most 10.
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
        // r is the middle of the band, placed so that the outer edge stays half a pixel inside the
        // image. Diameter 64 and thickness 8 give r = 27.5 and a band from 23.5 to 31.5.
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
                // 0 at the centre and 1 at the middle of each side. The corners exceed 1 and are
                // clamped to zero alpha.
                float d = Length(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) / (n * 0.5f);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // The smoothstep curve flattens the fade at both ends: a = 0.25 becomes 0.16,
                // while 0.5 stays 0.5. The colour stays white throughout, so only alpha falls off.
                img->Set(x, y, Rgba8::From(Color{1, 1, 1, a * a * (3 - 2 * a)}));
            }
        // n pixels at n pixels per unit make the dot one world unit wide.
        return Sprite::Create(img, n, {0.5f, 0.5f}, {}, "softDot");
    }();
    return dot;
}

const Sprite& ProceduralSprites::White() {
    // Four pixels at 4 per unit, so the square also measures one unit and its scale equals its
    // size.
    static const Sprite white = Sprite::Create(std::make_shared<Image>(4, 4, Rgba8{255, 255, 255, 255}), 4, {0.5f, 0.5f}, {}, "white");
    return white;
}

// Counts distinct parameter sets built so far; SoftDot and White are not among them.
int ProceduralSprites::cachedCount() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return static_cast<int>(cache.sprites.size());
}

}  // namespace engine
