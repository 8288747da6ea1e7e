#include "src/scenes/GoogleGlyph.h"

#include <cmath>
#include <numbers>

#include "engine/world/Image.h"

namespace KelvadoPuzzle {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kBlue{0x42, 0x85, 0xF4}, kRed{0xEA, 0x43, 0x35}, kYellow{0xFB, 0xBC, 0x05}, kGreen{0x34, 0xA8, 0x53};

// The colour of the letter at a point of the unit square centred on the origin (y up), if any.
// The letter is a ring open at the upper right with a bar into the middle; the ring's colours
// change at fixed angles, as the mark has them.
const Rgb* ColourAt(float x, float y) {
    constexpr float outer = 0.46f, inner = 0.28f, halfBar = 0.09f;
    const float r = std::hypot(x, y);
    if (x >= 0 && x <= outer && std::fabs(y) <= halfBar && r <= outer) return &kBlue;
    if (r < inner || r > outer) return nullptr;
    float degrees = std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
    if (degrees < 0) degrees += 360;
    if (degrees < 42) return y <= halfBar ? &kBlue : nullptr;
    if (degrees < 140) return &kRed;
    if (degrees < 220) return &kYellow;
    if (degrees < 318) return &kGreen;
    return &kBlue;
}

}  // namespace

engine::Sprite GoogleGlyphSprite(int size) {
    auto image = engine::Image::Painted(size, size, [size](engine::Image& img) {
        constexpr int samples = 4;  // per axis, for smooth edges
        for (int py = 0; py < size; ++py) {
            for (int px = 0; px < size; ++px) {
                int hits = 0, r = 0, g = 0, b = 0;
                for (int sy = 0; sy < samples; ++sy) {
                    for (int sx = 0; sx < samples; ++sx) {
                        const float x = (px + (sx + 0.5f) / samples) / size - 0.5f;
                        const float y = 0.5f - (py + (sy + 0.5f) / samples) / size;
                        if (const Rgb* c = ColourAt(x, y)) {
                            ++hits;
                            r += c->r, g += c->g, b += c->b;
                        }
                    }
                }
                if (hits == 0) {
                    img.Set(px, py, {255, 255, 255, 0});
                    continue;
                }
                const auto average = [hits](int sum) { return static_cast<std::uint8_t>(sum / hits); };
                img.Set(px, py, {average(r), average(g), average(b),
                                 static_cast<std::uint8_t>(255 * hits / (samples * samples))});
            }
        }
    });
    return engine::Sprite::Create(image, 100, {0.5f, 0.5f}, {}, "GoogleGlyph");
}

}  // namespace KelvadoPuzzle
