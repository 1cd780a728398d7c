#pragma once
// Checks on a screen's layout rectangles (screen pixels, origin bottom-left) for the layout
// tests: two controls overlapping, a control too near the screen's edges, one rectangle
// holding another.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"

namespace testsupport {

// The landscape shapes phones come in.
struct ScreenSize {
    const char* name;
    int width, height;
};
inline constexpr ScreenSize kLandscapeSizes[] = {{"16:9", 1136, 640}, {"4:3", 1024, 768},  {"19.5:9", 1560, 720},
                                                 {"20:9", 1600, 720}, {"3:2", 1280, 854}, {"21:9", 2520, 1080}};

// The least room, in layout units, between a control and the screen's edge.
inline constexpr float kEdgeRoom = 12;

inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// `r` lies on a `width` x `height` screen with at least `margin` pixels to every edge.
inline ::testing::AssertionResult clearOfTheEdges(const engine::Rect& r, int width, int height, float margin) {
    const float left = r.x, bottom = r.y;
    const float right = static_cast<float>(width) - (r.x + r.width), top = static_cast<float>(height) - (r.y + r.height);
    const float nearest = std::min(std::min(left, right), std::min(bottom, top));
    if (nearest >= margin - 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "is " << nearest << " px from an edge (left " << left << ", right " << right
                                         << ", bottom " << bottom << ", top " << top << "), wants " << margin;
}

inline bool holds(const engine::Rect& outer, const engine::Rect& inner) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

} // namespace testsupport
