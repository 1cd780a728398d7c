#pragma once
// Encodes a canvas as an 8-bit RGBA PNG (stb_image_write) and stores it. The encoder is
// deterministic for a given picture, so an unchanged picture gives identical bytes; a
// file that already holds those bytes is left untouched, which keeps its time stamp and
// spares whatever packs the resources from redoing its work.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace imagegen {

class Canvas;

class PngWriter {
public:
    static std::vector<std::uint8_t> encode(const Canvas& canvas);

    // Creates the missing folders. Returns false (and fills error) when the file could not
    // be written completely; the previous file, if any, is then left as it was.
    static bool store(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                      std::string& error);
};

} // namespace imagegen
