#pragma once
// A CPU-side RGBA pixel buffer: the one pixel source every renderer draws from. The software
// backend blends these pixels directly; the window backend uploads the same pixels to a texture
// (keyed by `id()`), so procedural art and text look the same in both.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // An image whose pixels `paint` fills (starting from transparent) the first time anything
    // reads or writes them, once, on whichever thread that is: procedural art that is never
    // drawn is never rasterised. Its size is known at once.
    static std::shared_ptr<Image> Painted(int width, int height, std::function<void(Image&)> paint);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width <= 0 || _height <= 0; }
    // Unique per pixel content instance; a copy gets a new id (texture caches key on it).
    std::uint64_t id() const { return _id; }

    Rgba8 At(int x, int y) const { return Pixels()[Index(x, y)]; }
    void Set(int x, int y, Rgba8 p) { Pixels()[Index(x, y)] = p; }
    void Fill(Rgba8 p);
    Rgba8* data() { return Pixels().data(); }
    const Rgba8* data() const { return Pixels().data(); }
    Rgba8* Row(int y) { return Pixels().data() + static_cast<std::size_t>(y) * _width; }
    const Rgba8* Row(int y) const { return Pixels().data() + static_cast<std::size_t>(y) * _width; }

private:
    struct Paint {
        std::once_flag once;
        std::function<void(Image&)> paint;
    };

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * _width + x; }
    static std::uint64_t NextId();
    void PaintPixels() const;
    // The pixels, painted first when they are still to be painted.
    std::vector<Rgba8>& Pixels() const {
        if (_paint) std::call_once(_paint->once, [this] { PaintPixels(); });
        return _pixels;
    }

    int _width = 0, _height = 0;
    // Mutable for the first read of a painted image, which fills them.
    mutable std::vector<Rgba8> _pixels;
    std::shared_ptr<Paint> _paint;  // set on painted images, for good (the flag says whether it ran)
    std::uint64_t _id;
};

}  // namespace engine
