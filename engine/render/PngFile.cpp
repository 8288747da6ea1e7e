/*
 * Saves and loads images as PNG through libpng's simplified API, with 8-bit RGBA pixels in memory
 * both ways. Failures come back as error values whose text names the file.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

Status WritePng(const Image& image, const std::string& path) {
    if (image.empty()) return Error("cannot write an empty image to '" + path + "'");
    // Write beside the target and rename, so a failed write never leaves a torn file.
    std::string temp = path + ".tmp";
    File file(std::fopen(temp.c_str(), "wb"));
    if (!file) return Error("cannot open '" + temp + "': " + std::strerror(errno));
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    // The row stride is width * 4, one byte for each of the four channels.
    int ok = png_image_write_to_stdio(&png, file.get(), 0, image.data(), image.width() * 4, nullptr);
    std::string error = ok ? "" : std::string("cannot encode PNG '") + path + "': " + png.message;
    png_image_free(&png);
    // Closing flushes buffered data, so a full disk may only show up here; it must therefore
    // precede the rename. The release keeps FileCloser from closing the file a second time.
    if (std::fclose(file.release()) != 0 && error.empty()) error = "cannot write '" + temp + "': " + std::strerror(errno);
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        error = "cannot rename '" + temp + "' to '" + path + "': " + std::strerror(errno);
    if (error.empty()) return Ok();
    // Any failure after the open ends here: the temporary file is removed and the target keeps its
    // old content.
    std::remove(temp.c_str());
    return Error(error);
}

Result<Image> ReadPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        std::string msg = std::string("cannot read PNG '") + path + "': " + png.message;
        png_image_free(&png);
        return Error(msg);
    }
    // Must be set between the two read calls: the first fills in the file's own format, and the
    // second converts to the one set here.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.data(), image.width() * 4, nullptr)) {
        std::string msg = std::string("cannot decode PNG '") + path + "': " + png.message;
        png_image_free(&png);
        return Error(msg);
    }
    return image;
}

}  // namespace engine
