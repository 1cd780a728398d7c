/*
 * Shrinks an RGBA8 image by one mip level; a full chain comes from feeding each output back in
 * until both sides are 1.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void MipChain::halve(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out, int& outWidth,
                     int& outHeight) {
    outWidth = std::max(width / 2, 1);
    outHeight = std::max(height / 2, 1);
    // rgba must not point into out, since this may reallocate it.
    out.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    // A side of 1 stays 1: its two samples are the same pixel.
    const int stepX = width > 1 ? 1 : 0, stepY = height > 1 ? 1 : 0;
    const auto at = [&](int x, int y) { return rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4; };
    std::uint8_t* o = out.data();
    for (int y = 0; y < outHeight; ++y) {
        const int y0 = y * 2 * stepY, y1 = y0 + stepY;
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = x * 2 * stepX, x1 = x0 + stepX;
            const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            // Adding 2 rounds to nearest: 1, 1, 0, 0 gives 4 / 4 = 1, where 2 / 4 would drop to 0.
            for (int k = 0; k < 4; ++k) *o++ = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
}

} // namespace engine
