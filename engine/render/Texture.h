#pragma once
// An RGBA8 image. The null backend draws nothing and needs only the size; a GPU backend
// uploads the pixels on first use and keeps its handle in `gpuHandle`. A texture read from
// a file drops its pixels once the GPU has its copy (a decoded picture is four times its
// PNG, and the GPU copy serves every draw) and reads the file again when they are needed:
// for an upload after the GPU copy was evicted, or for whoever reads pixels().

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    // width * height * 4, rows from the bottom; possibly released (see above): read them
    // through loadPixels(). Mutable as the GPU handle is: held or not, they are the same
    // picture, the one in `source`.
    mutable std::vector<std::uint8_t> pixels;
    std::filesystem::path source; // the file the pixels come from; empty for textures made in code
    bool repeat = false;              // wrap (court surfaces) rather than clamp (sprites)
    mutable std::uint32_t gpuHandle = 0;
    mutable std::uint32_t gpuVersion = 0;
    std::uint32_t version = 1;        // bump after changing the pixels

    // The pixels, read again from `source` if they were released; empty when that fails.
    const std::vector<std::uint8_t>& loadPixels() const;
    // Drops the pixels of a texture read from a file (the GPU backend, once it has its copy);
    // a texture made in code keeps them, as nothing could make them again.
    void releasePixels() const;

    static std::shared_ptr<Texture> solid(std::string name, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
};

// Reads a PNG (or anything stb_image reads); null on failure.
std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file);

} // namespace engine
