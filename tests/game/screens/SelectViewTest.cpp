// The carousel base: CreateViewport's arithmetic on the worked example, the real layouts'
// window camera landing exactly on the window at several screen sizes (and after a resize),
// the wobble of ShakeObject, and that an idle carousel frame allocates nothing.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/SelectView.h"
#include "tests/game/screens/support/SelectScreenScene.h"
#include "tests/support/AllocationCounter.h"

namespace game::testing {
namespace {

// Rectangles are compared as x, y, width and height in pixels, each within a tolerance. The
// viewport test builds a bare canvas and calls CreateViewport directly, while the others open the
// real carousel scenes and find the SelectView in them. There a change is made first, a resize or
// a shake, then frames are stepped, and only then is the result measured. A scene has to be opened
// before its objects are looked up.
void expectRect(const glm::vec4& actual, const glm::vec4& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST(SelectViewViewport, TheWorkedExample) {
    // A 400 x 300 parent with no offsets, as large as the camera's rectangle (sx = sy = 1),
    // and a 100 x 50 window at anchored position (0, 0).
    engine::RuntimeConfig config;
    config.screenWidth = 400;
    config.screenHeight = 300;
    engine::Runtime rt(config);
    engine::Camera* cam = nullptr;
    engine::RectTransform* window = nullptr;
    rt.registerScene("viewport", [&](engine::Scene& s) {
        auto& canvasObject = s.createObject("Canvas");
        // The reference resolution equals the screen size, so one canvas unit is one pixel and the
        // example needs no scaling.
        canvasObject.addComponent<engine::Canvas>().referenceResolution = {400, 300};
        auto& parent = s.createObject("Parent", &canvasObject);
        parent.addComponent<engine::RectTransform>().stretchToParent();
        auto& w = s.createObject("Window", &parent);
        window = &w.addComponent<engine::RectTransform>();
        window->sizeDelta = {100, 50};
        cam = &s.createObject("Camera").addComponent<engine::Camera>();
    });
    rt.loadSceneNow("viewport");
    SelectView::CreateViewport(nullptr, window, cam);
    // Centred in 400 x 300, the window starts at 200 - 50 = 150 and 150 - 25 = 125 and measures
    // 100 x 50; the expected rectangle is ten times each of these.
    expectRect(cam->pixelRect(), {1500, 1250, 1000, 500}, 0.05f);
}

class SelectViewLayoutTest : public SelectScreenScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(SelectViewLayoutTest, TheWindowCameraDrawsExactlyIntoTheWindowAtEverySize) {
    open(GetParam());
    const auto* view = rt->findObjectOfType<SelectView>();
    ASSERT_NE(view, nullptr);
    // All sizes are applied to the same open scene, so each one after the first also tests a
    // resize from the one before.
    for (glm::ivec2 size : {glm::ivec2(1136, 640), glm::ivec2(1024, 768), glm::ivec2(2400, 1080), glm::ivec2(800, 600)}) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        rt->setScreenSize(size.x, size.y);
        // The camera is compared only after a frame at the new size.
        frames(1);
        const engine::Rect w = view->viewport->screenRect();
        expectRect(view->camWindow->pixelRect(), {w.x, w.y, w.width, w.height}, 0.5f);
        // The window and its arrows stay on the screen.
        for (const char* control : {"Previous", "Next", "Select", "Back"}) {
            const engine::Rect r = object(control).getComponent<engine::RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0) << control;
            EXPECT_LE(r.x + r.width, static_cast<float>(size.x)) << control;
        }
        EXPECT_GT(w.y, 0);
        EXPECT_LT(w.y + w.height, static_cast<float>(size.y));
    }
}

// Whatever is not the venue scene is named Characters, and gtest refuses duplicate test names, so
// a third scene needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Screens, SelectViewLayoutTest, ::testing::Values("menu_selectlocation", "menu_selectplayer"),
                         [](const auto& info) { return std::string(info.param) == "menu_selectlocation" ? "Venues" : "Characters"; });

TEST_P(SelectViewLayoutTest, AnIdleFrameAllocatesNothing) {
    const bool echo = engine::Log::echo();
    open(GetParam());
    seconds(1.5f); // the fade is over, every buffer at its working size
    // Counted after the warm-up, so one-time allocations from opening the scene and the fade are
    // left out.
    const std::size_t before = engine_test::allocationCount();
    frames(120);
    EXPECT_EQ(engine_test::allocationCount() - before, 0u);
    engine::Log::setEcho(echo);
}

class SelectViewShakeTest : public SelectScreenScene {};

TEST_F(SelectViewShakeTest, ShakeWobblesAboutZOnlyForItsDurationAndEndsLevel) {
    open("menu_selectlocation");
    auto* view = rt->findObjectOfType<SelectView>();
    engine::GameObject& target = object("Title");
    // Tilts about x and y but not z, so the end of the test can show that the shake left the other
    // two axes alone.
    const glm::quat tilted = engine::AnimationClip::eulerToQuaternion({10, 20, 0});
    target.transform().setLocalRotation(tilted);

    view->ShakeObject(target); // no duration: nothing moves
    frames(3);
    EXPECT_EQ(target.transform().localRotation(), tilted);

    view->shakeSeconds = 0.25f;
    view->ShakeObject(target);
    float largest = 0;
    // At 60 frames a second 0.25 s is 15 frames: the 12 samples fall within the shake, and the 10
    // frames stepped afterwards carry it past its end.
    for (int i = 0; i < 12; ++i) {
        largest = std::max(largest, std::abs(engine::AnimationClip::quaternionToEuler(target.transform().localRotation()).z));
        frames(1);
    }
    EXPECT_GT(largest, 1.0f);
    // The wobble stays within 2 degrees; the small extra allows for rounding in the conversion
    // from quaternion to angles.
    EXPECT_LE(largest, 2.0f + 1e-3f);
    frames(10);
    const glm::vec3 after = engine::AnimationClip::quaternionToEuler(target.transform().localRotation());
    EXPECT_NEAR(after.x, 10, 1e-3f);
    EXPECT_NEAR(after.y, 20, 1e-3f);
    EXPECT_NEAR(after.z, 0, 1e-3f);
}

} // namespace
} // namespace game::testing
