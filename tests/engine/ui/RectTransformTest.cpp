// Layout rectangles: anchors, pivots, offsets and scales, resolved to screen pixels through
// the canvas at more than one screen size.
#include "tests/engine/ui/UITestScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;
using engine_test::expectRect;

namespace {

class RectTransformTest : public engine_test::UITestScene {};

struct ScreenCase {
    const char* name;
    int width, height;
    float match;
    Rect expected;
};

TEST_F(RectTransformTest, TopAnchoredElementFollowsTheScreenAndTheScaleFactor) {
    // A 200 x 80 bar hanging 20 units below the top centre of a 1136 x 640 layout.
    RectTransform& bar = element("bar", nullptr, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 80});
    const ScreenCase cases[] = {
        {"reference size", 1136, 640, 0, {468, 540, 200, 80}},
        {"twice the reference: everything doubles", 2272, 1280, 0, {936, 1080, 400, 160}},
        {"taller, matching width: same size, still at the top", 1136, 1280, 0, {468, 1180, 200, 80}},
        {"taller, matching height: scale 2", 1136, 1280, 1, {368, 1080, 400, 160}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.setScreenSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        expectRect(bar.screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(RectTransformTest, StretchedAnchorsKeepTheirOffsetsFromTheParentEdges) {
    RectTransform& panel = box("panel", nullptr, {0, 0}, {100, 100});
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.setOffsetMin({10, 20});
    panel.setOffsetMax({-30, -40});
    EXPECT_EQ(panel.offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(panel.offsetMax(), glm::vec2(-30, -40));
    EXPECT_EQ(panel.sizeDelta, glm::vec2(-40, -60));
    EXPECT_EQ(panel.anchoredPosition, glm::vec2(-10, -10));

    expectRect(panel.screenRect(), 10, 20, 1096, 580);
    expectRect(panel.rect(), -558, -300, 1096, 580); // parent space: origin at the canvas centre
    runtime.setScreenSize(2272, 1280);
    expectRect(panel.screenRect(), 20, 40, 2192, 1160);
    expectRect(panel.rect(), -558, -300, 1096, 580); // the layout itself does not change

    // Moving one corner leaves the other where it was.
    panel.setOffsetMax({0, 0});
    EXPECT_EQ(panel.offsetMin(), glm::vec2(10, 20));
    runtime.setScreenSize(1136, 640);
    expectRect(panel.screenRect(), 10, 20, 1126, 620);
}

TEST_F(RectTransformTest, HorizontallyStretchedBarSpansTheScreenAtAnyWidth) {
    RectTransform& bar = element("bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50});
    expectRect(bar.screenRect(), 0, 0, 1136, 50);
    runtime.setScreenSize(1600, 640);
    expectRect(bar.screenRect(), 0, 0, 1600, 50 * 1600.0f / 1136.0f);
}

TEST_F(RectTransformTest, PivotIsThePointTheAnchoredPositionPlaces) {
    RectTransform& b = box("b", nullptr, {0, 0}, {100, 50});
    const struct { glm::vec2 pivot; Rect expected; } cases[] = {
        {{0.5f, 0.5f}, {518, 295, 100, 50}},
        {{0, 0}, {568, 320, 100, 50}},
        {{1, 1}, {468, 270, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        b.pivot = c.pivot;
        expectRect(b.screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(RectTransformTest, ChildAnchorsResolveInsideTheParentRectangle) {
    RectTransform& parent = element("parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {400, 300});
    RectTransform& corner = element("corner", &parent.gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    expectRect(corner.screenRect(), 400, 300, 100, 50);
    // rect() is in the parent's space, whose origin is the parent's pivot (its lower left).
    expectRect(corner.rect(), 300, 250, 100, 50);
    expectRect(parent.rect(), -468, -270, 400, 300);
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotChildrenIncluded) {
    RectTransform& banner = box("banner", nullptr, {0, 0}, {400, 200});
    RectTransform& badge = box("badge", &banner.gameObject(), {100, 0}, {50, 50});
    banner.transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(banner.screenRect(), 468, 270, 200, 100);
    expectRect(badge.screenRect(), 605.5f, 307.5f, 25, 25);
    expectRect(banner.rect(), -200, -100, 400, 200); // its own scale is not part of rect()

    runtime.setScreenSize(2272, 1280); // the canvas scale multiplies in
    expectRect(badge.screenRect(), 1211, 615, 50, 50);

    banner.transform().setLocalScale({0, 0, 0}); // the banner's hidden state
    expectRect(badge.screenRect(), 1136, 640, 0, 0);

    banner.transform().setLocalScale({-1, 1, 1}); // mirrored: still a proper rectangle
    runtime.setScreenSize(1136, 640);
    expectRect(badge.screenRect(), 443, 295, 50, 50);
}

TEST_F(RectTransformTest, TransformPositionOffsetsTheElement) {
    // Code that moves a UI object through its transform (a cloned photo stacked 110 units
    // above the template) moves it by as much.
    RectTransform& photo = box("photo", nullptr, {10, 0}, {100, 100});
    photo.transform().setLocalPosition({0, 110, 0});
    expectRect(photo.screenRect(), 528, 380, 100, 100);
    expectRect(photo.rect(), -40, 60, 100, 100);
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformStretchesOverItsParent) {
    RectTransform& panel = element("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200});
    GameObject& group = runtime.createObject("group", &panel.gameObject());
    RectTransform& corner = element("corner", &group, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});
    expectRect(corner.screenRect(), 350, 100, 50, 50);
}

TEST_F(RectTransformTest, CanvasRectangleIsTheScreenInLayoutUnits) {
    RectTransform& root = canvasObject->addComponent<RectTransform>();
    root.sizeDelta = {10, 10}; // driven by the canvas: ignored
    runtime.setScreenSize(1136, 1280);
    canvas->matchWidthOrHeight = 1;
    expectRect(root.rect(), -284, -320, 568, 640);
    expectRect(root.screenRect(), 0, 0, 1136, 1280);
}

TEST_F(RectTransformTest, ElementOutsideAnyCanvasIsLaidOutOnTheScreenAtScaleOne) {
    GameObject& loose = runtime.createObject("loose");
    auto& rt = loose.addComponent<RectTransform>();
    rt.sizeDelta = {100, 100};
    runtime.setScreenSize(2000, 1000);
    expectRect(rt.screenRect(), 950, 450, 100, 100);
}

} // namespace
