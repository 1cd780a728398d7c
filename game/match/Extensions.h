#pragma once
// Small helpers shared across the match: a random clip on a source, the full-circle angle
// between two directions, rotating a point about a pivot, and the screen rectangle of a box.

#include "engine/physics/PhysicsTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
struct AudioClip;
} // namespace engine

namespace game {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Extensions {
    // Sets a uniformly drawn clip of the list on the source and plays it from the start.
    // An empty list plays nothing (and says so once in the log).
    static void PlayRandom(engine::AudioSource& audio, const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
    // Degrees in [0, 360), measured in the x-y plane from `from` to `to` in the sense that
    // turns +y towards +x; 0 when either has no length.
    static float FullAngle(glm::vec3 from, glm::vec3 to);
    static glm::vec3 rotateAroundPoint(glm::vec3 point, glm::vec3 pivot, glm::quat rotation);
    // The box's screen rectangle with a top-left origin and y growing downwards; both corners
    // are taken at z = 0.
    static ScreenRect ToScreenSpace(const engine::Aabb& bounds, const engine::Camera& camera);
};

} // namespace game
