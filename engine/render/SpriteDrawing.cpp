/*
 * Projects world objects to pixel quads and hands them to the renderer with a source rectangle in
 * texture pixels. Sprites, particles and text each take their placement from a transform or
 * position, pass it through the CameraView, and end in Renderer::DrawImage with a quad given as an
 * origin and two edge vectors. Sprite renderers and particle systems with an active mask set the
 * renderer's clip before drawing and must clear it afterwards, because the clip is renderer state
 * that would otherwise cut whatever is drawn next.
 */
#include "engine/render/SpriteDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/TextRasterizer.h"
#include "engine/world/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"

namespace engine {

namespace {

// The quad for a local rectangle: origin at its top-left corner, u to the right, v downwards.
ScreenQuad QuadOf(const CameraView& view, const Mat4& m, float x0, float y0, float x1, float y1) {
    // Local y points up while v points down, so the origin is the corner at y1. Three corners are
    // enough because the fourth is implied by the two edges, and rotation, scale and mirroring all
    // end up in those edges.
    Vec2 tl = view.WorldToPixel(m.MultiplyPoint({x0, y1, 0}));
    Vec2 tr = view.WorldToPixel(m.MultiplyPoint({x1, y1, 0}));
    Vec2 bl = view.WorldToPixel(m.MultiplyPoint({x0, y0, 0}));
    return {tl, tr - tl, bl - tl};
}

}  // namespace

void DrawSprite(DrawContext& ctx, const Sprite& sprite, const Mat4& m, RectF r, SliceMode mode, Color tint) {
    if (!sprite.valid() || r.width == 0 || r.height == 0) return;
    RectF src = sprite.textureRect();
    if (mode == SliceMode::Simple || !sprite.border.any()) {
        // The extents go through unsorted, so a negative width or height swaps the corners and
        // mirrors the image.
        ctx.renderer.DrawImage(sprite.texture, src, QuadOf(ctx.view, m, r.x, r.y, r.x + r.width, r.y + r.height), tint);
        return;
    }
    // Borders keep their world size; when they do not fit they shrink together.
    const SpriteBorder& b = sprite.border;
    // Borders are stored in texture pixels; dividing by pixelsPerUnit gives local units, so 16
    // pixels at 32 per unit cover 0.5.
    float ppu = sprite.pixelsPerUnit;
    float w = std::abs(r.width), h = std::abs(r.height);
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    // Both sides take the same factor, which keeps their ratio. Borders of 0.75 and 0.25 in a
    // width of 0.5 give k = 0.5, so they become 0.375 and 0.125 and the middle column vanishes.
    // The texture columns in us are not reduced, so the full corner art is squeezed in.
    if (left + right > w && left + right > 0) {
        float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0) {
        float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float xs[4] = {r.x, r.x + left, r.x + w - right, r.x + w};
    float ys[4] = {r.y, r.y + bottom, r.y + h - top, r.y + h};  // local, upwards
    float us[4] = {src.x, src.x + b.left, src.x + src.width - b.right, src.x + src.width};
    // Descends because ys climbs while texture rows count downwards. With src.y 0, height 32,
    // bottom 8 and top 4 this is 32, 24, 4, 0, so row 0 samples texture rows 24 to 32.
    float vs[4] = {src.y + src.height, src.y + src.height - b.bottom, src.y + b.top, src.y};  // texture rows for ys
    for (int row = 0; row < 3; ++row) {
        // Skips bands with no area, such as an absent border or a squeezed-out middle. An empty
        // source must not reach DrawImage, since WindowRenderer reads it as the whole image.
        if (ys[row + 1] <= ys[row] || vs[row] <= vs[row + 1]) continue;
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || us[col + 1] <= us[col]) continue;
            RectF part{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            ctx.renderer.DrawImage(sprite.texture, part, QuadOf(ctx.view, m, xs[col], ys[row], xs[col + 1], ys[row + 1]), tint);
        }
    }
}

// Takes the bounding box of the four projected corners, so a rotated mask clips to its upright
// bounds, not to its own outline.
PixelRect MaskClip(const CameraView& view, const SpriteMask& mask) {
    Mat4 m = mask.transform().localToWorldMatrix();
    Vec2 o = mask.offset(), h = mask.size() * 0.5f;
    float x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Vec2 p = view.WorldToPixel(m.MultiplyPoint({o.x + sx * h.x, o.y + sy * h.y, 0}));
            x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
        }
    // Edges are rounded and the size is taken from their difference, so masks that share an edge
    // neither overlap nor leave a gap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    return {ix0, iy0, static_cast<int>(std::lround(x1)) - ix0, static_cast<int>(std::lround(y1)) - iy0};
}

void DrawSpriteRenderer(DrawContext& ctx, const SpriteRenderer& sr) {
    Mat4 m = sr.transform().localToWorldMatrix();
    // The flip is multiplied on the right, so it mirrors the sprite about its local origin before
    // the object's own rotation and position apply.
    if (sr.flipX() || sr.flipY()) m = m * Mat4::TRS({}, 0, {sr.flipX() ? -1.0f : 1.0f, sr.flipY() ? -1.0f : 1.0f, 1});
    const SpriteMask* mask = sr.ActiveMask();
    if (mask) ctx.renderer.SetClip(MaskClip(ctx.view, *mask));
    DrawSprite(ctx, sr.sprite(), m, sr.localRect(),
               sr.drawMode() == SpriteDrawMode::Sliced ? SliceMode::Sliced : SliceMode::Simple, sr.color());
    if (mask) ctx.renderer.SetClip(std::nullopt);
}

void DrawParticles(DrawContext& ctx, const ParticleSystem& ps) {
    const Sprite& sprite = ps.sprite.valid() ? ps.sprite : ProceduralSprites::SoftDot();
    RectF sheet = sprite.textureRect();
    // At least one tile each way keeps the divisions below defined.
    int nx = std::max(ps.textureSheetAnimation.numTilesX, 1), ny = std::max(ps.textureSheetAnimation.numTilesY, 1);
    float tw = sheet.width / static_cast<float>(nx), th = sheet.height / static_cast<float>(ny);
    const SpriteMask* mask = ps.ActiveMask();
    if (mask) ctx.renderer.SetClip(MaskClip(ctx.view, *mask));
    for (const Particle& p : ps.particles()) {
        float size = ps.CurrentSize(p);
        if (size <= 0) continue;
        // (c, s) is the particle's right edge scaled to its size, and (s, -c) is that vector
        // turned a quarter clockwise. At rotation 0 they are (size, 0) and (0, -size).
        float r = p.rotation * kDegToRad, c = std::cos(r) * size, s = std::sin(r) * size;
        Vec2 u = ctx.view.WorldVectorToPixel({c, s});
        Vec2 v = ctx.view.WorldVectorToPixel({s, -c});  // towards the particle's bottom edge
        Vec2 centre = ctx.view.WorldToPixel(ps.WorldPosition(p));
        // Tiles count row by row from the sheet's top left. In a 4 by 2 sheet, tile 6 is column 2,
        // row 1.
        int tile = std::clamp(p.tile, 0, nx * ny - 1);
        RectF src{sheet.x + static_cast<float>(tile % nx) * tw, sheet.y + static_cast<float>(tile / nx) * th, tw, th};
        ctx.renderer.DrawImage(sprite.texture, src, {centre - (u + v) * 0.5f, u, v}, ps.CurrentColor(p));
    }
    if (mask) ctx.renderer.SetClip(std::nullopt);
}

void DrawTextMesh(DrawContext& ctx, const TextMesh& text) {
    const Transform& t = text.transform();
    Vec3 centre = t.position();
    // Only the position and the vertical scale are used, so the text stays upright when the object
    // is rotated.
    float worldHeight = text.characterSize() * std::abs(t.lossyScale().y);
    Vec2 up = ctx.view.WorldVectorToPixel({0, worldHeight});
    int pixelSize = static_cast<int>(std::lround(std::sqrt(up.x * up.x + up.y * up.y)));
    if (pixelSize < 2) return;
    // The cap bounds the raster image; larger text stays at 512 and is not stretched to its world
    // size.
    pixelSize = std::min(pixelSize, 512);
    TextRun run = TextRasterizer::Shared().Render(text.text(), pixelSize, text.bold() ? FontStyle::Bold : FontStyle::Normal);
    if (!run.image) return;
    Vec2 c = ctx.view.WorldToPixel(centre);
    float w = static_cast<float>(run.image->width()), h = static_cast<float>(run.image->height());
    // A whole-pixel corner with the image's own size maps texels one to one, so bilinear sampling
    // does not blur the glyphs.
    ScreenQuad quad = ScreenQuad::FromRect(std::round(c.x - w / 2), std::round(c.y - h / 2), w, h);
    ctx.renderer.DrawImage(run.image, RectF{0, 0, w, h}, quad, text.color());
}

}  // namespace engine
