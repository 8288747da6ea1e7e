#pragma once
// PNG files for screenshots and tests (libpng): RGBA in, RGBA out.

#include <string>

#include "engine/core/Result.h"
#include "engine/world/Image.h"

namespace engine {

// A failure's message names the path and the reason.
Status WritePng(const Image& image, const std::string& path);
Result<Image> ReadPng(const std::string& path);

}  // namespace engine
