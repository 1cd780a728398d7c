// Which UI element a press lands on: the topmost ray-cast target, canvas groups that let
// presses through, the handler found upwards, and the press an element without a handler
// keeps from the 3-D scene.
#include "tests/engine/ui/UITestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Stands in for the main camera's physics raycaster: everything not covered by the UI
// would reach `behind`.
class SceneBehind : public Raycaster {
public:
    GameObject* behind = nullptr;
    GameObject* pick(glm::vec2) override { return behind; }
    int priority() const override { return 0; }
};

class GraphicRaycasterTest : public engine_test::UITestScene {
protected:
    GameObject& imageBox(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
        RectTransform& rt = box(name, parent, position, size);
        rt.gameObject().addComponent<Image>();
        return rt.gameObject();
    }
    GameObject* topmost(glm::vec2 p) const { return raycaster->topmostElement(p); }

    const glm::vec2 centre{568, 320};
};

TEST_F(GraphicRaycasterTest, TopmostTargetIsTheOneDrawnLast) {
    GameObject& back = imageBox("back", nullptr, {0, 0}, {400, 400});
    GameObject& front = imageBox("front", nullptr, {100, 0}, {100, 100});
    GameObject& child = imageBox("child", &back, {-100, 0}, {50, 50});

    EXPECT_EQ(topmost(centre), &back);
    EXPECT_EQ(topmost(centre + glm::vec2(100, 0)), &front);
    EXPECT_EQ(topmost(centre + glm::vec2(-100, 0)), &child); // children are drawn over their parent
    EXPECT_EQ(topmost(centre + glm::vec2(150, 0)), &front);  // the edge counts
    EXPECT_EQ(topmost(centre + glm::vec2(300, 0)), nullptr);

    // A later sibling covers the whole of back, child included.
    GameObject& cover = imageBox("cover", nullptr, {0, 0}, {1000, 600});
    EXPECT_EQ(topmost(centre + glm::vec2(-100, 0)), &cover);
    cover.setActive(false);
    EXPECT_EQ(topmost(centre + glm::vec2(-100, 0)), &child);
}

TEST_F(GraphicRaycasterTest, OnlyEnabledRaycastTargetsTakePresses) {
    GameObject& back = imageBox("back", nullptr, {0, 0}, {400, 400});
    GameObject& front = imageBox("front", nullptr, {0, 0}, {100, 100});
    Image& image = *front.getComponent<Image>();

    image.raycastTarget = false;
    EXPECT_EQ(topmost(centre), &back);
    image.raycastTarget = true;
    image.setEnabled(false);
    EXPECT_EQ(topmost(centre), &back);
    image.setEnabled(true);
    image.color.w = 0; // invisible but still a target, as in the common runtime
    EXPECT_EQ(topmost(centre), &front);

    // A caption does not take presses unless asked to.
    RectTransform& caption = box("caption", nullptr, {0, 0}, {50, 50});
    Text& text = caption.gameObject().addComponent<Text>();
    text.text = "GO";
    EXPECT_EQ(topmost(centre), &front);
    text.raycastTarget = true;
    EXPECT_EQ(topmost(centre), &caption.gameObject());
}

TEST_F(GraphicRaycasterTest, GroupThatDoesNotBlockLetsPressesThroughItsWholeBranch) {
    GameObject& back = imageBox("back", nullptr, {0, 0}, {400, 400});
    GameObject& overlay = imageBox("overlay", nullptr, {0, 0}, {1136, 640});
    imageBox("picture", &overlay, {0, 0}, {100, 100});
    auto& group = overlay.addComponent<CanvasGroup>();

    group.alpha = 0; // transparent, still blocking
    EXPECT_EQ(topmost(centre), overlay.findChild("picture"));
    group.blocksRaycasts = false;
    EXPECT_EQ(topmost(centre), &back);
    group.setEnabled(false);
    EXPECT_EQ(topmost(centre), overlay.findChild("picture"));

    // A group on the canvas object itself turns the whole canvas off for presses.
    auto& all = canvasObject->addComponent<CanvasGroup>();
    all.blocksRaycasts = false;
    EXPECT_EQ(topmost(centre), nullptr);
    EXPECT_EQ(raycaster->pick(centre), nullptr);
}

TEST_F(GraphicRaycasterTest, PressGoesToTheHandlerOnTheElementOrAbove) {
    GameObject& button = imageBox("button", nullptr, {0, 0}, {200, 80});
    button.addComponent<Button>();
    GameObject& icon = imageBox("icon", &button, {0, 0}, {40, 40});
    EXPECT_EQ(topmost(centre), &icon);
    EXPECT_EQ(raycaster->pick(centre), &button);
    EXPECT_EQ(raycaster->pick(centre + glm::vec2(90, 0)), &button);
}

TEST_F(GraphicRaycasterTest, ElementWithoutHandlerKeepsThePressFromTheSceneBehind) {
    GameObject& ball = runtime.createObject("ball");
    SceneBehind& scene = runtime.createObject("camera").addComponent<SceneBehind>();
    scene.behind = &ball;
    GameObject& panel = imageBox("panel", nullptr, {0, 0}, {200, 200});

    EXPECT_EQ(runtime.eventSystem().pick(centre), &panel);
    EXPECT_EQ(runtime.eventSystem().pick({10, 10}), &ball); // outside the panel
    panel.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(runtime.eventSystem().pick(centre), &ball);
    raycaster->setEnabled(false); // what the match screen does to the camera's raycaster
    panel.getComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(runtime.eventSystem().pick(centre), &ball);
}

TEST_F(GraphicRaycasterTest, HigherSortingOrderCanvasIsAskedFirst) {
    GameObject& below = imageBox("below", nullptr, {0, 0}, {200, 200});
    GameObject& otherCanvas = runtime.createObject("Loader");
    otherCanvas.addComponent<Canvas>();
    otherCanvas.addComponent<GraphicRaycaster>();
    otherCanvas.addComponent<Image>(); // the full-screen loading picture

    // Sorting orders decide which canvas is asked first; even a very low one stays above
    // the 3-D scene.
    otherCanvas.getComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(runtime.eventSystem().pick(centre), &otherCanvas);
    otherCanvas.getComponent<Canvas>()->sortingOrder = -5;
    EXPECT_EQ(runtime.eventSystem().pick(centre), &below);
    EXPECT_GT(otherCanvas.getComponent<GraphicRaycaster>()->priority(), 0);
    otherCanvas.getComponent<Canvas>()->sortingOrder = -1000000;
    EXPECT_GT(otherCanvas.getComponent<GraphicRaycaster>()->priority(), 0);
}

TEST_F(GraphicRaycasterTest, ScaledElementsAreHitWhereTheyAppear) {
    GameObject& banner = imageBox("banner", nullptr, {0, 0}, {400, 100});
    banner.transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(topmost(centre + glm::vec2(90, 0)), &banner);
    EXPECT_EQ(topmost(centre + glm::vec2(110, 0)), nullptr);
    banner.transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(topmost(centre), nullptr);
}

} // namespace
