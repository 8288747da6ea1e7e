/*
 * Builds pixel buffers that are filled at once or painted on first access, and copies them. Access
 * goes through Pixels(), which runs a pending paint function first, so copying a painted image
 * rasterises it.
 */
#include "engine/world/Image.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Rgba8 Rgba8::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::uint64_t Image::NextId() {
    // Atomic because a deferred paint may run on any thread, and its canvas takes an id too.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

Image::Image() : _id(NextId()) {}

Image::Image(int width, int height, Rgba8 fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * _height, fill), _id(NextId()) {}

std::shared_ptr<Image> Image::Painted(int width, int height, std::function<void(Image&)> paint) {
    auto image = std::make_shared<Image>();
    image->_width = std::max(width, 0);
    image->_height = std::max(height, 0);
    image->_paint = std::make_shared<Paint>();
    image->_paint->paint = std::move(paint);
    return image;
}

// Into a plain image of the same size, whose pixels are then taken over.
void Image::PaintPixels() const {
    // The paint function gets a separate canvas because touching this image's pixels here would
    // re-enter the call_once still in progress.
    Image canvas(_width, _height);
    _paint->paint(canvas);
    _pixels = std::move(canvas._pixels);
}

Image::Image(const Image& other)
    : _width(other._width), _height(other._height), _pixels(other.Pixels()), _id(NextId()) {}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        _width = other._width;
        _height = other._height;
        _pixels = other.Pixels();
        // Without this, a paint still pending here would later overwrite the copied pixels.
        _paint.reset();
        _id = NextId();
    }
    return *this;
}

void Image::Fill(Rgba8 p) {
    std::vector<Rgba8>& pixels = Pixels();
    std::fill(pixels.begin(), pixels.end(), p);
}

}  // namespace engine
