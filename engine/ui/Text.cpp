#include "engine/ui/Text.h"

#include "engine/ui/UIDrawList.h"

namespace engine {

void Text::appendTo(const RectTransform::Frame& frame, float alpha, UIDrawList& out) const {
    glm::vec4 c = color;
    c.w *= alpha; // alpha
    // Font sizes follow the vertical scale: a banner popping in grows its letters with it.
    out.addText(frame.screenRect(), c, *this, frame.scale.y);
}

} // namespace engine
