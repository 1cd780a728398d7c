#pragma once
// Checks on a screen's layout rectangles (screen pixels, origin bottom-left) for the layout
// tests: two controls overlapping, a control too near the screen's edges, one rectangle
// holding another.

#include <algorithm>
#include <string>
#include <vector>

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

// A rectangle of the screen under test, named for the failure message. Parts of one thing
// (a plate and its medallion) share a non-empty `group` and are not compared with each other.
struct LayoutPart {
    std::string what;
    engine::Rect rect;
    std::string group = {};
};

// No two parts overlap, but for parts of one group.
inline void expectApart(const std::vector<LayoutPart>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            if (!parts[i].group.empty() && parts[i].group == parts[j].group) continue;
            EXPECT_FALSE(overlap(parts[i].rect, parts[j].rect)) << parts[i].what << " overlaps " << parts[j].what;
        }
}

inline bool holds(const engine::Rect& outer, const engine::Rect& inner) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

} // namespace testsupport
