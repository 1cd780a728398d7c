/*
 * Builds the smallest scene in which UI layout, drawing and picking can run: a runtime, one canvas
 * object and a raycaster on it. The constructor fixes the screen at 1136 x 640, and the pixel
 * values expected by the tests start from that size. Elements are created through the runtime and
 * attached to the canvas unless a parent is given, and tests then adjust the returned references
 * directly.
 */
#pragma once
// A canvas on a headless runtime and a helper to hang layout elements under it, shared by
// the UI tests.

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace engine_test {

class UITestScene : public ::testing::Test {
protected:
    UITestScene() {
        runtime.setScreenSize(1136, 640);
        canvasObject = &runtime.createObject("Canvas");
        canvas = &canvasObject->addComponent<engine::Canvas>();
        raycaster = &canvasObject->addComponent<engine::GraphicRaycaster>();
    }

    engine::RectTransform& element(const std::string& name, engine::GameObject* parent, glm::vec2 anchorMin,
                                   glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                                   glm::vec2 sizeDelta) {
        engine::GameObject& o = runtime.createObject(name, parent ? parent : canvasObject);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = anchoredPosition;
        // This is the element's size only where the anchors coincide. Between stretched anchors it
        // is added to their span, so 0 fills the span exactly.
        rt.sizeDelta = sizeDelta;
        return rt;
    }
    // A centred element of the given size at the given position.
    engine::RectTransform& box(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                               glm::vec2 size) {
        // Position {0, 0} puts the centre on the parent's centre, {568, 320} on the initial
        // screen.
        return element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    engine::Runtime runtime;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
};

inline void expectRect(const engine::Rect& r, float x, float y, float w, float h, float tolerance = 1e-3f) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

} // namespace engine_test
