#pragma once
// An RGBA8 image. The pixels stay on the CPU side (the null backend needs nothing else);
// a GPU backend uploads them on first use and keeps its handle in `gpuHandle`.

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
    std::vector<std::uint8_t> pixels; // width * height * 4, rows from the bottom
    bool repeat = false;              // wrap (court surfaces) rather than clamp (sprites)
    mutable std::uint32_t gpuHandle = 0;
    mutable std::uint32_t gpuVersion = 0;
    std::uint32_t version = 1;        // bump after changing the pixels

    static std::shared_ptr<Texture> solid(std::string name, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
};

// Reads a PNG (or anything stb_image reads); null on failure.
std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file);

} // namespace engine
