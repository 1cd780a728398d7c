#pragma once
// The look of one camera's picture after it is drawn: a glow around its bright parts and its
// colour saturation. The renderer reads both every frame; the match's end sequence animates
// them (a glow after a win, the colour draining away after a loss). With the defaults the
// picture is left as it is.

#include "engine/core/Component.h"

namespace engine {

class ImageEffects : public Component {
public:
    float bloom = 0;      // strength of the glow; 0 switches it off
    float saturation = 1; // 1 as drawn, 0 grey, above 1 more vivid

    bool neutral() const { return bloom <= 0 && saturation == 1; }
    std::string_view typeName() const override { return "ImageEffects"; }
};

} // namespace engine
