#pragma once
// PNG files for screenshots and tests (libpng): RGBA in, RGBA out.

#include <optional>
#include <string>

#include "engine/world/Image.h"

namespace engine {

// Returns an empty string on success, else a message naming the path and the reason.
std::string WritePng(const Image& image, const std::string& path);

struct PngReadResult {
    std::optional<Image> image;
    std::string error;
};
PngReadResult ReadPng(const std::string& path);

}  // namespace engine
