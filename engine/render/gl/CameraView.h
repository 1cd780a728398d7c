#pragma once
// One camera as the passes draw with it: its matrices, where it is and which way it looks,
// the pixels it draws into and the colours of its sky.

#include "engine/render/CameraMath.h"

#include <glm/glm.hpp>

namespace engine::gl {

struct CameraView {
    CameraProjection projection;
    glm::mat4 view{1}, proj{1}, viewProjection{1};
    glm::vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    glm::ivec4 viewport{0}; // x, y, width, height in pixels
    // Linear sky colours, from the camera's background colour.
    glm::vec3 zenith{0}, horizon{0}, ground{0};

    // `scale`: the share of the screen's pixels the scene is drawn at; the viewport is in
    // the scene's pixels.
    static CameraView from(const CameraProjection& p, glm::ivec2 screen, const glm::vec3& background, float scale = 1);
};

} // namespace engine::gl
