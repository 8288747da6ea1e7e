/*
 * Saves a frame by handing the captured image to WritePng.
 */
#include "engine/render/Renderer.h"

#include "engine/render/PngFile.h"

namespace engine {

Status Renderer::SavePng(const std::string& path) { return WritePng(Capture(), path); }

}  // namespace engine
