#pragma once
// A picture in the layout: a sprite (or, without one, a flat colour) filling the element's
// rectangle, tinted by its colour. Sliced images keep the sprite's borders at their size and
// stretch the middle (panels and buttons of any size from one small picture). The score
// boards' set lights and the venue stars are images whose sprite the game swaps.
//
// Besides `color`, which belongs to the game, an image carries a tint that belongs to
// whatever drives its look (a button's normal, pressed and disabled colours); both multiply.

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class UIDrawList;

class Image : public Component {
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    bool preserveAspect = false; // Simple only: fit the sprite's shape inside the rectangle
    Type type = Type::Simple;

    const glm::vec4& tint() const { return _tint; }
    void setTint(const glm::vec4& tint) { _tint = tint; }

    // Adds this image's quads, as placed by `frame` and faded by `alpha`, to `out`.
    void appendTo(const RectTransform::Frame& frame, float alpha, UIDrawList& out) const;

private:
    glm::vec4 _tint{1, 1, 1, 1};
};

} // namespace engine
