// Buttons driven through the real event system: a click is a press and a release on the
// button; the tint shows normal, pressed and disabled; canvas groups switch buttons off.
#include "tests/engine/ui/UITestScene.h"

#include "engine/core/Binding.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDrawList.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Stands in for the game object a button calls. The fixture binds onClick by the name "clicked",
// so that string and the one in the table have to agree.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void clicked() { ++clicks; }
    const OperationTable& operations() const override {
        static const OperationTable table{operation<&ClickCounter::clicked>("clicked")};
        return table;
    }
};

class ButtonTest : public engine_test::UITestScene {
protected:
    // The base scene is constructed before this body runs, so box and runtime can be used here.
    // The nullptr initialisers below have run by then too and do not wipe what is stored.
    ButtonTest() {
        // A pause menu: a panel holding the continue button, both images.
        RectTransform& menu = box("menu", nullptr, {0, 0}, {600, 400});
        menu.gameObject().addComponent<Image>();
        group = &menu.gameObject().addComponent<CanvasGroup>();
        RectTransform& rt = box("continue", &menu.gameObject(), {0, 100}, {200, 80});
        image = &rt.gameObject().addComponent<Image>();
        button = &rt.gameObject().addComponent<Button>();
        counter = &runtime.createObject("gui").addComponent<ClickCounter>();
        button->onClick = Binding::to(*counter, "clicked");
        // The scene goes through one frame before any input, so a test may read the tint in its
        // first line.
        runtime.frame(0.016f);
    }

    // Pointer input takes effect in the frame that follows it, so each helper runs one and a test
    // can check the result straight away.
    void press(glm::vec2 p) { runtime.input().pointerDown(p); runtime.frame(0.016f); }
    void release(glm::vec2 p) { runtime.input().pointerUp(p); runtime.frame(0.016f); }

    // With the canvas centre at (568, 320), the button covers x 468 to 668 and y 380 to 460, and
    // the panel x 268 to 868 and y 120 to 520. The edge point is 8 inside the right side and 10
    // inside the top; the panel point is below the button.
    const glm::vec2 onButton{568, 420};
    const glm::vec2 onButtonEdge{660, 450};
    const glm::vec2 onPanel{568, 200};
    const glm::vec2 outside{50, 50};

    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    ClickCounter* counter = nullptr;
};

TEST_F(ButtonTest, ClickIsAPressAndAReleaseOnTheButton) {
    const struct { const char* name; glm::vec2 down, up; bool interactable, groupInteractable; int clicks; } cases[] = {
        {"press and release on it", onButton, onButton, true, true, 1},
        {"release elsewhere on it", onButton, onButtonEdge, true, true, 1},
        {"release on the panel", onButton, onPanel, true, true, 0},
        {"release off the menu", onButton, outside, true, true, 0},
        {"press on the panel, release on it", onPanel, onButton, true, true, 0},
        {"press elsewhere, release on it", outside, onButton, true, true, 0},
        {"button not interactable", onButton, onButton, false, true, 0},
        {"group above not interactable", onButton, onButton, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one scene, so the count and both flags are set afresh for each.
        counter->clicks = 0;
        button->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        press(c.down);
        release(c.up);
        EXPECT_EQ(counter->clicks, c.clicks);
        // A press that ends without a click must be let go as well, or it would carry over into
        // the next row.
        EXPECT_EQ(runtime.eventSystem().pressedObject(), nullptr);
    }
}

TEST_F(ButtonTest, DragOffAndBackStillClicks) {
    press(onButton);
    runtime.input().pointerMove(outside);
    runtime.frame(0.016f);
    release(onButton);
    // Only the two ends of the press count; where the pointer went in between does not cancel the
    // click.
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(ButtonTest, TintShowsPressedWhileHeldAndDisabledWhileNotInteractable) {
    EXPECT_EQ(image->tint(), button->normalColor);
    press(onButton);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->tint(), button->pressedColor);
    runtime.input().pointerMove(outside); // held anywhere, still pressed
    runtime.frame(0.016f);
    EXPECT_EQ(image->tint(), button->pressedColor);
    release(outside);
    EXPECT_EQ(image->tint(), button->normalColor);

    group->interactable = false;
    // The flag is set on the group, not on the button, so a frame runs to let the button pick it
    // up before the tint is read.
    runtime.frame(0.016f);
    EXPECT_EQ(image->tint(), button->disabledColor);
    press(onButton); // a disabled button never looks pressed
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint(), button->disabledColor);
    // Let go while the button is still disabled, so that no press is held when the group is
    // switched on again.
    release(onButton);
    group->interactable = true;
    runtime.frame(0.016f);
    EXPECT_EQ(image->tint(), button->normalColor);

    // The game's own colour is left alone; the tint multiplies it in the draw list.
    image->color = {1, 0, 0, 1};
    press(onButton);
    UIDrawList list;
    canvas->buildDrawList(list);
    // The menu's image comes first and the button's second, parent before child. The size is
    // asserted because list[1] is read next.
    ASSERT_EQ(list.size(), 2u);
    // The product is taken per component: red and alpha keep the pressed colour's values, green
    // and blue become 0.
    EXPECT_EQ(list[1].color, glm::vec4(1, 0, 0, 1) * button->pressedColor);
    EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 1));
    release(onButton);
}

TEST_F(ButtonTest, ButtonSwitchedOffWhileHeldComesBackUnpressed) {
    press(onButton);
    // Switched off with the press still on it, the button is not there to take the release as a
    // click.
    button->gameObject().setActive(false);
    release(onButton);
    EXPECT_EQ(counter->clicks, 0);
    button->gameObject().setActive(true);
    // No frame has run since the button was switched on, so the pressed state and the tint must
    // already be back to normal.
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image->tint(), button->normalColor);
}

TEST_F(ButtonTest, TintGoesToTheTargetGraphicWhenOneIsSet) {
    RectTransform& iconRt = box("icon", &button->gameObject(), {0, 0}, {40, 40});
    Image& icon = iconRt.gameObject().addComponent<Image>();
    // The icon lies over the middle of the button, exactly where the press lands. Taking it out of
    // hit testing leaves the button's own image to receive the pointer.
    icon.raycastTarget = false;
    button->targetGraphic = &icon;
    press(onButton);
    EXPECT_EQ(icon.tint(), button->pressedColor);
    release(onButton);
    // Sending the tint to another graphic changes only what is coloured, not what can be clicked.
    EXPECT_EQ(counter->clicks, 1);
}

} // namespace
