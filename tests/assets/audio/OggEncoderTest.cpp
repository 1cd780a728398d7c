#include "assets/audio/tool/OggEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace audiogen {
namespace {

// The granule position of the stream's last page: the decoded length in samples.
std::uint64_t lastGranule(const std::vector<std::uint8_t>& ogg) {
    for (std::size_t at = ogg.size() - 4; at-- > 0;)
        if (std::memcmp(&ogg[at], "OggS", 4) == 0) {
            std::uint64_t g = 0;
            for (int b = 7; b >= 0; --b) g = (g << 8) | ogg[at + 6 + std::size_t(b)];
            return g;
        }
    return 0;
}

TEST(OggEncoder, EncodesTheExactLengthReproducibly) {
    if (!OggEncoder::available()) GTEST_SKIP() << "built without libvorbisenc";
    SoundBuffer s(22050, 22050 * 2 + 123); // not a whole number of encoder blocks
    for (std::size_t i = 0; i < s.size(); ++i) s.samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * float(i) / 22050.0f);
    const auto ogg = OggEncoder::encode(s, 0.3f);
    ASSERT_GT(ogg.size(), 100u);
    EXPECT_EQ(std::memcmp(ogg.data(), "OggS", 4), 0);
    // A looping decoder must get exactly the samples given, no padding.
    EXPECT_EQ(lastGranule(ogg), s.size());
    EXPECT_EQ(OggEncoder::encode(s, 0.3f), ogg);
}

} // namespace
} // namespace audiogen
