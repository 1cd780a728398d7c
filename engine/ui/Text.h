#pragma once
// A line or block of text in the layout: the score boards' points, the call banner, names
// under the photos. The renderer owns the font; this says what to write, where (the
// element's rectangle and one of nine alignments in it), how big (in layout units, scaled
// to pixels with the element) and in which colour. With bestFit the renderer picks the
// largest size from maxSize down to minSize at which the text fits the rectangle.
//
// Texts do not take presses unless raycastTarget is set, so a caption never hides the
// button it sits on.

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {

class UIDrawList;

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 14;
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1};
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
    bool raycastTarget = false;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;

    // Adds this text, as placed by `frame` and faded by `alpha`, to `out`.
    void appendTo(const RectTransform::Frame& frame, float alpha, UIDrawList& out) const;
};

} // namespace engine
