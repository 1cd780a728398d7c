#pragma once
// What every screen's loading overlay must look like at a screen size: a backdrop over the
// whole screen, and the loading picture square, from the bottom of the screen to the top
// (where the backdrop's court and sky continue it), in the middle. Call it inside
// ASSERT_NO_FATAL_FAILURE: a missing picture ends the check.

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDrawList.h"

namespace testsupport {

inline void expectLoaderOverlayShape(engine::Canvas& canvas, const engine::Texture* backdropTexture,
                                     const engine::Texture* pictureTexture, int width, int height) {
    engine::UIDrawList list;
    canvas.buildDrawList(list);
    const engine::UIDrawItem* backdrop = nullptr;
    const engine::UIDrawItem* shown = nullptr;
    for (const engine::UIDrawItem& item : list.items()) {
        if (item.texture == backdropTexture) backdrop = &item;
        if (item.texture == pictureTexture) shown = &item;
    }
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(backdrop->rect.x, 0, 0.5f);
    EXPECT_NEAR(backdrop->rect.y, 0, 0.5f);
    EXPECT_NEAR(backdrop->rect.width, static_cast<float>(width), 0.5f);
    EXPECT_NEAR(backdrop->rect.height, static_cast<float>(height), 0.5f);
    EXPECT_NEAR(shown->rect.width, shown->rect.height, 0.5f);
    EXPECT_NEAR(shown->rect.height, static_cast<float>(height), 0.5f);
    EXPECT_NEAR(shown->rect.center().x, static_cast<float>(width) / 2, 0.5f);
}

} // namespace testsupport
