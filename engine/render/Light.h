#pragma once
// A directional light (the sun over the court): it shines along its object's +Z, with a
// colour, an intensity, an ambient term and optional shadows.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.42f, 0.45f, 0.52f};
    bool shadows = true;
    // The box where shadows matter, in world space (half sizes; none by default): the
    // shadow map covers no more than it, in as few texels as keep the shadows as sharp.
    glm::vec3 shadowCenter{0};
    glm::vec3 shadowExtent{0};

    // Unit, from the lit surface towards the light: the reverse of the object's +Z (straight
    // up when the object has no direction).
    glm::vec3 toLight() const;
};

} // namespace engine
