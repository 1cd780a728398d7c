/*
 * Checks that halving an RGBA image averages each 2 by 2 block per channel and reports the new
 * size, with sides that round down but stay at least 1.
 */
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One channel's values (rows from the bottom) spread over RGBA, with the other channels
// derived so that a mix-up of channels or of rows and columns shows.
std::vector<std::uint8_t> image(const std::vector<int>& red, int alpha = 255) {
    std::vector<std::uint8_t> rgba;
    for (int v : red) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v), 7, static_cast<std::uint8_t>(alpha)});
    return rgba;
}

TEST(MipChainTest, EachLevelIsTheBoxMeanOfThePixelsItCovers) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> red;
        int halfWidth, halfHeight;
        std::vector<int> halfRed;
    };
    // In "square" the first result is (0 + 4 + 100 + 104) / 4 = 52, which takes two pixels from
    // each row. In "rounds to nearest" 3 / 4 = 0.75 gives 1, where truncation would give 0. When
    // one side is 1, pairs are averaged along the other: (20 + 40) / 2 = 30.
    const Case cases[] = {
        {"square", 4, 2, {0, 4, 8, 12, 100, 104, 200, 204}, 2, 1, {52, 106}},
        {"rounds to nearest", 2, 2, {0, 1, 1, 1}, 1, 1, {1}},
        {"odd sides drop the last row and column", 3, 3, {10, 20, 99, 30, 40, 99, 99, 99, 99}, 1, 1, {25}},
        {"a single row halves along it only", 4, 1, {0, 10, 20, 40}, 2, 1, {5, 30}},
        {"a single column halves along it only", 1, 4, {0, 10, 20, 40}, 1, 2, {5, 30}},
        {"a single pixel stays", 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = image(c.red, 128);
        std::vector<std::uint8_t> out;
        int w = 0, h = 0;
        engine::MipChain::halve(source.data(), c.width, c.height, out, w, h);
        EXPECT_EQ(w, c.halfWidth);
        EXPECT_EQ(h, c.halfHeight);
        EXPECT_EQ(out, image(c.halfRed, 128));
    }
}

} // namespace
