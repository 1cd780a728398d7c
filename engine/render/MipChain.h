#pragma once
// The smaller levels of a picture, made on the CPU. A CPU rasteriser generates mipmaps by
// drawing each level with a blit shader it compiles first (measured on llvmpipe: 140 ms for
// the first texture, again for each new shape of texture, and a few ms per texture after
// that); a plain box filter here takes a fraction of a millisecond for the pictures the game
// shows.

#include <cstdint>
#include <vector>

namespace engine {

class MipChain {
public:
    // The next level of an RGBA8 image (rows from the bottom): half the size in each
    // direction, at least 1; each pixel the mean of the 2 x 2 it covers (an odd last row or
    // column is left out, as GL's own box filter does).
    static void halve(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out, int& outWidth,
                      int& outHeight);
};

} // namespace engine
