#pragma once
// Text drawn in the 3-D scene (the court's speed board), facing along the object's -Z.

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.25f; // world height of a capital letter
    glm::vec4 color{1, 1, 1, 1};
    enum class Anchor { Left, Center, Right } anchor = Anchor::Center;
};

} // namespace engine
