// Pictures read from files give up their pixels once the GPU has them and read the file
// again when asked; a picture made in code keeps its own. The game's loaders decode a file
// used as a sprite and as a texture once.
#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/platform/ScratchDirectory.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// A 3 x 2 picture whose every pixel differs, written as a PNG (rows from the top).
std::vector<std::uint8_t> writePicture(const std::filesystem::path& file) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 6; ++i) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 * i), 7, static_cast<std::uint8_t>(255 - i), 255});
    std::filesystem::create_directories(file.parent_path());
    stbi_write_png(file.string().c_str(), 3, 2, 4, rgba.data(), 3 * 4);
    return rgba;
}

TEST(TextureTest, AFileTextureReleasesItsPixelsAndReadsThemAgain) {
    testsupport::ScratchDirectory dir;
    const auto file = dir.path() / "court.png";
    writePicture(file);
    auto t = engine::loadTexture(file);
    ASSERT_TRUE(t);
    const std::vector<std::uint8_t> decoded = t->pixels;
    ASSERT_EQ(decoded.size(), 3u * 2u * 4u);

    t->releasePixels();
    EXPECT_TRUE(t->pixels.empty());
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->loadPixels(), decoded);

    // Gone or changed under it, the file gives nothing rather than a picture of another size.
    t->releasePixels();
    std::filesystem::remove(file);
    engine::LogCapture log;
    EXPECT_TRUE(t->loadPixels().empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(TextureTest, ATextureMadeInCodeKeepsItsPixels) {
    auto t = engine::Texture::solid("white", 255, 255, 255);
    t->releasePixels();
    EXPECT_EQ(t->loadPixels().size(), 16u);
}

TEST(TextureTest, APictureUsedAsSpriteAndTextureIsDecodedOnce) {
    testsupport::ScratchDirectory dir;
    writePicture(dir.path() / "GUI" / "players" / "ecce.png");
    engine::Resources r;
    r.setRoot(dir.path());
    app::installResourceLoaders(r);
    auto sprite = r.load<engine::Sprite>("GUI/players/ecce");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, r.load<engine::Texture>("GUI/players/ecce"));
    EXPECT_EQ(sprite->pixelSize(), glm::vec2(3, 2));
}

} // namespace
