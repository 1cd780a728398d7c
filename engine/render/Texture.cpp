/*
 * Decodes pictures with stb_image into RGBA bytes and controls whether those bytes stay in memory.
 * loadTexture records the file in source, which is what later lets releasePixels free the bytes
 * and loadPixels decode them again.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::shared_ptr<Texture> Texture::solid(std::string name, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = t->height = 2;
    t->pixels = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
    return t;
}

namespace {
bool decode(const std::filesystem::path& file, int& w, int& h, std::vector<std::uint8_t>& pixels) {
    int n = 0;
    // Rows from the bottom, as GL samples them; set per thread, as pictures may be decoded
    // on the resources' worker.
    stbi_set_flip_vertically_on_load_thread(1);
    // Asking for 4 channels makes even a grey or RGB file come out as RGBA, so w * h * 4 bytes can
    // be copied.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) return false;
    pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}
} // namespace

const std::vector<std::uint8_t>& Texture::loadPixels() const {
    if (!pixels.empty() || source.empty()) return pixels;
    int w = 0, h = 0;
    // A file that changed size since the first load counts as a failure, as width and height would
    // no longer describe the bytes.
    if (!decode(source, w, h, pixels) || w != width || h != height) {
        Log::error("texture \"" + name + "\" cannot be read again from " + source.string());
        pixels.clear();
    }
    return pixels;
}

void Texture::releasePixels() const {
    if (source.empty()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels);
}

std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) {
    auto t = std::make_shared<Texture>();
    if (!decode(file, t->width, t->height, t->pixels)) return nullptr;
    t->name = file.stem().string();
    t->source = file;
    return t;
}

} // namespace engine
