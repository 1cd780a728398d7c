// What the soak counts as something a player can touch, which decides when it calls the game
// stuck: an interactable, active button is a control; an overlay above it leaves it on the
// screen but out of reach, and says what covers it; a disabled button is no control at all.
#include "tests/engine/ui/UITestScene.h"

#include "app/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tools/soak/ControlProbe.h"

#include <gtest/gtest.h>

namespace {

class ControlProbeTest : public engine_test::UITestScene {
protected:
    ControlProbeTest() {
        engine::RectTransform& rect = box("pause", nullptr, {400, 200}, {120, 80});
        rect.gameObject().addComponent<engine::Image>();
        button = &rect.gameObject().addComponent<engine::Button>();
        runtime.frame(0.016f);
    }
    app::ScriptRunner runner{runtime, 60};
    soak::ControlProbe probe{runtime, runner};
    engine::Button* button = nullptr;
};

TEST_F(ControlProbeTest, AButtonIsReachableUntilAnOverlayCoversIt) {
    probe.look();
    ASSERT_EQ(probe.controls().size(), 1u);
    EXPECT_EQ(probe.reachableCount(), 1u);
    EXPECT_TRUE(probe.controls()[0].ui);

    // A loader drawn over the whole screen, after the button.
    box("Loader", nullptr, {0, 0}, {1136, 640}).gameObject().addComponent<engine::Image>();
    runtime.frame(0.016f);
    probe.look();
    ASSERT_EQ(probe.controls().size(), 1u);
    EXPECT_EQ(probe.reachableCount(), 0u);
    EXPECT_NE(probe.describe().find("\"pause\" covered by \"Loader\""), std::string::npos) << probe.describe();
}

TEST_F(ControlProbeTest, ADisabledOrHiddenButtonIsNoControl) {
    button->interactable = false;
    probe.look();
    EXPECT_TRUE(probe.controls().empty());
    button->interactable = true;
    button->gameObject().setActive(false);
    probe.look();
    EXPECT_TRUE(probe.controls().empty());
}

} // namespace
