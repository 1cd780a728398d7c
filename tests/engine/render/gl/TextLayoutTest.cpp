// Laying out UI text with the real fonts (no display needed): the nine alignments, line
// breaking at newlines and between words, best fit choosing the largest size that fits,
// and bytes that are not the characters the atlas covers.
#if defined(QT_HAVE_WINDOW) // the GL backend is built only with the window
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::Rect;
using engine::TextAlignment;
using engine::gl::FontAtlas;
using engine::gl::TextLayout;

namespace {

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path build = std::filesystem::path(QT_TEST_BINARY_DIR) / "Resources" / "Fonts";
        if (!atlas.load(build) && !atlas.load("/usr/share/fonts/truetype/dejavu")) GTEST_SKIP() << "no DejaVu fonts";
    }
    float lay(std::string_view text, Rect rect, float size, TextAlignment a = TextAlignment::UpperLeft, bool bestFit = false,
              float minSize = 0) {
        return layout.layout(atlas.face(true), {text, rect, size, bestFit ? minSize : size, bestFit, a});
    }
    FontAtlas atlas;
    TextLayout layout;
};

TEST_F(TextLayoutTest, EachAlignmentPutsTheLinesAgainstItsEdges) {
    const Rect r{100, 200, 400, 100};
    struct Case { TextAlignment a; int column; int row; }; // 0 left / upper, 1 centre, 2 right / lower
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0},   {TextAlignment::UpperCenter, 1, 0},   {TextAlignment::UpperRight, 2, 0},
        {TextAlignment::MiddleLeft, 0, 1},  {TextAlignment::MiddleCenter, 1, 1},  {TextAlignment::MiddleRight, 2, 1},
        {TextAlignment::LowerLeft, 0, 2},   {TextAlignment::LowerCenter, 1, 2},   {TextAlignment::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.a));
        lay("Ab", r, 20, c.a);
        const Rect b = layout.bounds();
        const float x = c.column == 0 ? b.x - r.x : c.column == 1 ? b.center().x - r.center().x : r.x + r.width - (b.x + b.width);
        const float y = c.row == 0 ? r.y + r.height - (b.y + b.height) : c.row == 1 ? b.center().y - r.center().y : b.y - r.y;
        EXPECT_NEAR(x, 0, 0.01f);
        EXPECT_NEAR(y, 0, 0.01f);
        EXPECT_GT(b.width, 20);
        EXPECT_EQ(layout.quads().size(), 2u);
    }
}

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndBetweenWordsThatWouldOverflow) {
    lay("one\ntwo", {0, 0, 0, 0}, 20);
    EXPECT_EQ(layout.lineCount(), 2u);

    const Rect narrow{10, 0, 120, 400};
    lay("one two three four five six", narrow, 20);
    EXPECT_GE(layout.lineCount(), 3u);
    EXPECT_LE(layout.bounds().width, narrow.width);
    EXPECT_GE(layout.bounds().x, narrow.x);
    // Without a width nothing wraps.
    lay("one two three four five six", {10, 0, 0, 400}, 20);
    EXPECT_EQ(layout.lineCount(), 1u);
    // A word longer than the width keeps its own line rather than vanishing.
    lay("unbreakable", {0, 0, 20, 400}, 20);
    EXPECT_EQ(layout.lineCount(), 1u);
    EXPECT_EQ(layout.quads().size(), 11u);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    const std::string_view text = "Swipe up across the ball to serve!";
    const Rect r{0, 0, 300, 40};
    const float size = lay(text, r, 60, TextAlignment::MiddleCenter, true, 10);
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 60);
    EXPECT_TRUE(layout.fits(atlas.face(true), text, r, size));
    EXPECT_FALSE(layout.fits(atlas.face(true), text, r, size + 1));
    // Room for nothing: the smallest size it may use.
    EXPECT_EQ(lay(text, {0, 0, 30, 5}, 60, TextAlignment::MiddleCenter, true, 10), 10);
    // Room for everything: the largest.
    EXPECT_EQ(lay("0", {0, 0, 500, 500}, 60, TextAlignment::MiddleCenter, true, 10), 60);
}

TEST_F(TextLayoutTest, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    lay("?", {0, 0, 0, 0}, 20);
    const auto question = layout.quads().at(0);
    struct Case { const char* text; std::size_t quads; };
    const Case cases[] = {
        {"\xE2\x82\xAC", 1}, // a euro sign: beyond Latin-1
        {"a\xC3", 2},        // cut off in the middle of a sequence
        {"\xFF\xFE", 2},     // never valid
        {"\xC3\xA9", 1},     // é: covered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lay(c.text, {0, 0, 0, 0}, 20);
        ASSERT_EQ(layout.quads().size(), c.quads);
        const bool covered = std::string_view(c.text) == "\xC3\xA9";
        EXPECT_EQ(layout.quads().back().uvMin == question.uvMin, !covered);
    }
}

TEST_F(TextLayoutTest, GlyphsAreRenderedWhenFirstShownAndMarkTheirRows) {
    // Nothing at load: the common characters come a few at a time after the first frames.
    atlas.clearDirty();
    EXPECT_TRUE(atlas.prepareCommon(1));
    EXPECT_GT(atlas.dirtyEndRow(), atlas.dirtyFirstRow());
    while (atlas.prepareCommon(16)) {
    }
    EXPECT_FALSE(atlas.prepareCommon(16));
    atlas.clearDirty();
    lay("Hello", {0, 0, 0, 0}, 20); // already rendered with the common characters
    EXPECT_EQ(atlas.dirtyEndRow(), atlas.dirtyFirstRow());
    lay("\xC3\x9F", {0, 0, 0, 0}, 20); // ß: first use
    EXPECT_GT(atlas.dirtyEndRow(), atlas.dirtyFirstRow());
}

// Every covered character of both faces: the atlas starts small, grows as they come, ends
// no larger than its limit with none left out, and a glyph rendered before a growth keeps
// its pixels, its coordinates pointing at them still.
TEST_F(TextLayoutTest, TheAtlasGrowsAsCharactersComeAndKeepsTheEarlierOnes) {
    EXPECT_LE(atlas.height(), FontAtlas::kFirstHeight * 2) << "the common characters alone";
    const int startRows = atlas.height();
    const auto texelOf = [&](const engine::gl::Glyph& g) {
        const int x = static_cast<int>((g.uvMin.x + g.uvMax.x) * 0.5f * static_cast<float>(atlas.width()));
        const int y = static_cast<int>((g.uvMin.y + g.uvMax.y) * 0.5f * static_cast<float>(atlas.height()));
        return atlas.pixels().at(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width()) + static_cast<std::size_t>(x));
    };
    const engine::gl::Glyph before = atlas.face(true).glyph('I');
    const std::uint8_t texelBefore = texelOf(before);
    EXPECT_GT(texelBefore, 128) << "the middle of an I is inside its stem";
    for (bool bold : {false, true})
        for (std::uint32_t c = 32; c < 256; ++c)
            if (c < 127 || c >= 160) atlas.face(bold).glyph(c);
    EXPECT_GT(atlas.height(), startRows);
    EXPECT_LE(atlas.height(), FontAtlas::kMaxHeight);
    const engine::gl::Glyph& after = atlas.face(true).glyph('I');
    EXPECT_EQ(texelOf(after), texelBefore);
    EXPECT_FLOAT_EQ(after.uvMin.y * static_cast<float>(atlas.height()), before.uvMin.y * static_cast<float>(startRows));
    // The last character of all is its own glyph, not the question mark of a full atlas.
    EXPECT_NE(atlas.face(true).glyph(0xFF).uvMin, atlas.face(true).glyph('?').uvMin);
}

} // namespace

#endif
