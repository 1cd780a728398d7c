// The canvas: its scale factor, and the draw list it builds for the renderer (order,
// colours through tints and canvas groups, sliced and aspect-kept images, text sizes).
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/AllocationCounter.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;
using engine_test::expectRect;

namespace {

// Fixture for draw list tests. The inherited constructor supplies a 1136 x 640 screen and a
// canvas. Each test hangs graphics under that canvas, changes settings in place and calls
// buildDrawList again, so later expectations in a test depend on the state left by earlier steps.
class CanvasTest : public engine_test::UITestScene {
protected:
    // Returns the component by reference so that a test can go on changing the image between two
    // builds of the list.
    Image& imageOn(RectTransform& rt, glm::vec4 color = {1, 1, 1, 1}) {
        auto& image = rt.gameObject().addComponent<Image>();
        image.color = color;
        return image;
    }
    // Makes a sprite from a texture that is given only a size, no pixels, which is enough for the
    // slicing and aspect expectations. The border is in sprite pixels, and a zero border turns
    // slicing off.
    static std::shared_ptr<Sprite> sprite(int width, int height, glm::vec4 border = glm::vec4(0)) {
        auto texture = std::make_shared<Texture>();
        texture->width = width;
        texture->height = height;
        auto s = Sprite::fromTexture(texture);
        s->border = border;
        return s;
    }

    // Reused for every build within a test. buildDrawList replaces the contents instead of
    // appending, which is why a build that shows nothing leaves it empty.
    UIDrawList list;
};

// The factor is widthRatio^(1 - match) * heightRatio^match. At 568 x 1280 the ratios are 0.5 and
// 2, so halfway gives sqrt(0.5 * 2) = 1, where a plain average would give 1.25.
TEST_F(CanvasTest, ScaleFactorBlendsWidthAndHeightRatiosInLogSpace) {
    const struct { const char* name; int w, h; float match; glm::vec2 reference; float expected; } cases[] = {
        {"reference screen", 1136, 640, 0.3f, {1136, 640}, 1},
        {"uniformly twice as big", 2272, 1280, 0.7f, {1136, 640}, 2},
        {"taller, match width", 1136, 1280, 0, {1136, 640}, 1},
        {"taller, match height", 1136, 1280, 1, {1136, 640}, 2},
        {"taller, halfway: geometric mean", 1136, 1280, 0.5f, {1136, 640}, std::sqrt(2.0f)},
        {"half as wide, twice as tall, halfway", 568, 1280, 0.5f, {1136, 640}, 1},
        {"match above 1 is clamped", 1136, 1280, 3, {1136, 640}, 2},
        {"match below 0 is clamped", 1136, 1280, -1, {1136, 640}, 1},
        {"no reference resolution: one pixel per unit", 1136, 1280, 0.5f, {0, 640}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.setScreenSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        canvas->referenceResolution = c.reference;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
        // The last case has a reference width of 0, so a ratio taken from it would be infinite and
        // could spread into the canvas size.
        EXPECT_TRUE(std::isfinite(canvas->size().x) && std::isfinite(canvas->size().y));
    }
}

// Expand takes the smaller of the two ratios. For 1560 x 720 they are 1.373 and 1.125, so the
// canvas is 1560 / 1.125 = 1386.667 units wide and exactly 640 high. Taking the larger one would
// make the canvas smaller than the reference along one axis.
TEST_F(CanvasTest, AnExpandingCanvasIsAtLeastTheReferenceBothWays) {
    const struct { const char* name; int w, h; glm::vec2 size; } cases[] = {
        {"reference screen", 1136, 640, {1136, 640}},
        {"19.5:9: the height ratio, room at the sides", 1560, 720, {1386.667f, 640}},
        {"4:3: the width ratio, room above and below", 1024, 768, {1136, 852}},
        {"portrait", 640, 1136, {1136, 2016.4f}},
    };
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    // Halfway would give a different factor on the screens whose shape differs from the reference,
    // so those cases fail if the match value leaks into this mode.
    canvas->matchWidthOrHeight = 0.5f; // ignored
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.setScreenSize(c.w, c.h);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.05f);
    }
}

TEST_F(CanvasTest, DrawsInHierarchyOrderAndSkipsWhatIsNotShown) {
    canvasObject->addComponent<Image>().color = {0, 0, 0, 1}; // full-screen backdrop
    RectTransform& panel = box("panel", nullptr, {0, 0}, {400, 300});
    imageOn(panel, {1, 0, 0, 1});
    RectTransform& label = box("label", &panel.gameObject(), {0, 0}, {200, 50});
    label.gameObject().addComponent<Text>().text = "PAUSE";
    RectTransform& hidden = box("hidden", &panel.gameObject(), {0, 0}, {10, 10});
    imageOn(hidden);
    // Two ways of being hidden are covered: here the whole object is inactive, while the next
    // element stays active and only its Image is disabled.
    hidden.gameObject().setActive(false);
    RectTransform& off = box("off", nullptr, {0, 0}, {10, 10});
    imageOn(off).setEnabled(false);
    RectTransform& top = box("top", nullptr, {0, 0}, {50, 50});
    imageOn(top, {0, 0, 1, 1});
    // A nested canvas draws itself, with its own sorting order, not as part of this one.
    RectTransform& inner = box("inner", nullptr, {0, 0}, {50, 50});
    inner.gameObject().addComponent<Canvas>();
    imageOn(inner);

    canvas->buildDrawList(list);
    // Four items remain: backdrop, panel, label and top. The label comes before top because a
    // parent's children are drawn before the parent's next sibling. The size check must be fatal,
    // since the lines below index the list.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].color, glm::vec4(0, 0, 0, 1));
    expectRect(list[0].rect, 0, 0, 1136, 640);
    EXPECT_EQ(list[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list[2].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(list[2].text, "PAUSE");
    EXPECT_EQ(list[3].color, glm::vec4(0, 0, 1, 1));

    canvasObject->setActive(false);
    canvas->buildDrawList(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownTheHierarchyWithColourAndTint) {
    RectTransform& overlay = box("overlay", nullptr, {0, 0}, {100, 100});
    RectTransform& frame = box("frame", &overlay.gameObject(), {0, 0}, {100, 100});
    Image& picture = imageOn(frame, {1, 1, 1, 0.8f});
    picture.setTint({0.5f, 0.5f, 0.5f, 1});
    auto& outer = overlay.gameObject().addComponent<CanvasGroup>();
    auto& inner = frame.gameObject().addComponent<CanvasGroup>();

    const struct { const char* name; float outer, inner; bool innerEnabled; std::size_t items; float alpha; } cases[] = {
        {"both opaque", 1, 1, true, 1, 0.8f},
        {"halves multiply", 0.5f, 0.5f, true, 1, 0.2f},
        {"a disabled group has no effect", 0.5f, 0.1f, false, 1, 0.4f},
        {"alpha above 1 is clamped", 2, 1, true, 1, 0.8f},
        {"transparent group draws nothing below it", 0, 1, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outer.alpha = c.outer;
        inner.alpha = c.inner;
        inner.setEnabled(c.innerEnabled);
        canvas->buildDrawList(list);
        ASSERT_EQ(list.size(), c.items);
        // The transparent case leaves no first item to look at.
        if (c.items) {
            EXPECT_NEAR(list[0].color.w, c.alpha, 1e-6f);
            EXPECT_NEAR(list[0].color.x, 0.5f, 1e-6f); // the tint multiplies the colour
        }
    }
}

TEST_F(CanvasTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    runtime.setScreenSize(2272, 1280); // scale 2: borders of 8 sprite pixels become 16
    // All anchors and the pivot are zero, so the panel sits in the screen's lower left corner and
    // covers 400 x 200 pixels at scale 2.
    RectTransform& panel = element("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    Image& image = imageOn(panel);
    image.sprite = sprite(64, 32, {8, 4, 8, 4});
    image.type = Image::Type::Sliced;

    canvas->buildDrawList(list);
    // The pieces run left to right within a row, rows from the bottom up, so index 4 is the middle
    // and 8 the upper right corner.
    ASSERT_EQ(list.size(), 9u);
    expectRect(list[0].rect, 0, 0, 16, 8);     // lower left corner
    expectRect(list[4].rect, 16, 8, 368, 184); // middle
    expectRect(list[8].rect, 384, 192, 16, 8); // upper right corner
    EXPECT_NEAR(list[0].uv.z, 8.0f / 64, 1e-6f);
    EXPECT_NEAR(list[4].uv.x, 8.0f / 64, 1e-6f);
    // The uv holds a position and a size, not two corners: the middle is 32 - 4 - 4 = 24 of the
    // sprite's 32 pixels high.
    EXPECT_NEAR(list[4].uv.w, 24.0f / 32, 1e-6f);
    EXPECT_EQ(list[4].texture, image.sprite->texture.get());

    // Narrower than its borders: they shrink in proportion and the middle column vanishes.
    panel.sizeDelta = {8, 100};
    canvas->buildDrawList(list);
    // The panel is now 16 pixels wide but its side borders need 16 + 16, so each is halved to 8.
    // Two columns by three rows remain. The bottom row keeps its height of 8, because only the
    // axis that is too short shrinks.
    ASSERT_EQ(list.size(), 6u);
    expectRect(list[0].rect, 0, 0, 8, 8);
    expectRect(list[1].rect, 8, 0, 8, 8);

    // Without borders it is a plain quad.
    image.sprite->border = glm::vec4(0);
    canvas->buildDrawList(list);
    EXPECT_EQ(list.size(), 1u);
}

// The sprite is scaled to the largest size that fits the box, and the pivot decides where the
// spare room goes. With pivot {1, 1} the box spans 468 to 568 across, and a 25 wide picture is
// pushed to its right edge at 543.
TEST_F(CanvasTest, PreserveAspectFitsTheSpriteAboutThePivot) {
    RectTransform& flag = box("flag", nullptr, {0, 0}, {100, 100});
    Image& image = imageOn(flag);
    image.preserveAspect = true;
    const struct { glm::vec2 pivot; glm::ivec2 sprite; Rect expected; } cases[] = {
        {{0.5f, 0.5f}, {100, 50}, {518, 295, 100, 50}},
        {{0, 0}, {100, 50}, {568, 320, 100, 50}},
        {{1, 1}, {25, 100}, {543, 220, 25, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        flag.pivot = c.pivot;
        image.sprite = sprite(c.sprite.x, c.sprite.y);
        canvas->buildDrawList(list);
        ASSERT_EQ(list.size(), 1u);
        expectRect(list[0].rect, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(CanvasTest, TextSizesAreInPixelsAndFollowTheScale) {
    runtime.setScreenSize(2272, 1280);
    RectTransform& banner = box("banner", nullptr, {0, 0}, {300, 100});
    auto& text = banner.gameObject().addComponent<Text>();
    text.text = "FAULT";
    text.fontSize = 20;
    text.alignment = TextAlignment::MiddleCenter;
    text.bold = true;
    canvas->buildDrawList(list);
    ASSERT_EQ(list.size(), 1u);
    // 20 units times the canvas scale of 2.
    EXPECT_FLOAT_EQ(list[0].fontSize, 40);
    EXPECT_FALSE(list[0].bestFit);
    EXPECT_TRUE(list[0].bold);
    EXPECT_EQ(list[0].alignment, TextAlignment::MiddleCenter);

    banner.transform().setLocalScale({0.5f, 0.5f, 1}); // halfway through the pop-in
    text.bestFit = true;
    text.minSize = 10;
    text.maxSize = 30;
    canvas->buildDrawList(list);
    ASSERT_EQ(list.size(), 1u);
    // Canvas scale 2 times local scale 0.5 is 1, so the limits come through unchanged. With best
    // fit on, the item's size carries maxSize, not the fontSize of 20.
    EXPECT_FLOAT_EQ(list[0].fontSize, 30);
    EXPECT_FLOAT_EQ(list[0].minFontSize, 10);
    EXPECT_TRUE(list[0].bestFit);

    // A scale of zero drops the item altogether instead of leaving one with a zero font size.
    banner.transform().setLocalScale({0, 0, 0}); // shrunk away
    canvas->buildDrawList(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(CanvasTest, RebuildingEveryFrameAllocatesNothingOnceTheListHasGrown) {
    for (int i = 0; i < 100; ++i) { // more items than the list starts with room for
        RectTransform& rt = box("light" + std::to_string(i), nullptr, {float(i), 0}, {10, 10});
        imageOn(rt);
        rt.gameObject().addComponent<Text>().text = "15";
    }
    // This first build lets the list grow to its full size. It has to come before the counter is
    // read, or that growth would count against the frames below.
    canvas->buildDrawList(list);
    ASSERT_EQ(list.size(), 200u);
    const std::size_t before = engine_test::allocationCount();
    for (int frame = 0; frame < 10; ++frame) canvas->buildDrawList(list);
    // Only the difference matters, because creating the scene has already allocated.
    EXPECT_EQ(engine_test::allocationCount() - before, 0u);
}

} // namespace
