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

std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // Rows from the bottom, as GL samples them; set per thread, as pictures may be decoded
    // on the resources' worker.
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = file.stem().string();
    t->width = w;
    t->height = h;
    t->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return t;
}

} // namespace engine
