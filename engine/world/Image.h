#pragma once
// A CPU-side RGBA pixel buffer: the one pixel source every renderer draws from. The software
// backend blends these pixels directly; the window backend uploads the same pixels to a texture
// (keyed by `id()`), so procedural art and text look the same in both.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);
};

// Rows run top to bottom; colours are straight (not premultiplied) alpha.
class Image {
public:
    Image();
    Image(int width, int height, Rgba8 fill = {});
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width <= 0 || _height <= 0; }
    // Unique per pixel content instance; a copy gets a new id (texture caches key on it).
    std::uint64_t id() const { return _id; }

    Rgba8 At(int x, int y) const { return _pixels[Index(x, y)]; }
    void Set(int x, int y, Rgba8 p) { _pixels[Index(x, y)] = p; }
    void Fill(Rgba8 p);
    Rgba8* data() { return _pixels.data(); }
    const Rgba8* data() const { return _pixels.data(); }
    Rgba8* Row(int y) { return _pixels.data() + static_cast<std::size_t>(y) * _width; }
    const Rgba8* Row(int y) const { return _pixels.data() + static_cast<std::size_t>(y) * _width; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * _width + x; }
    static std::uint64_t NextId();

    int _width = 0, _height = 0;
    std::vector<Rgba8> _pixels;
    std::uint64_t _id;
};

}  // namespace engine
