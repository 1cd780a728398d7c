#include "game/match/Extensions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace game {

void Extensions::PlayRandom(engine::AudioSource& audio, const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    if (clips.empty()) {
        static bool told = false;
        if (!told) engine::Log::warning("PlayRandom: no clips to choose from");
        told = true;
        return;
    }
    const int i = engine::Random::range(0, static_cast<int>(clips.size()));
    // Stopped first: a source keeps its playback position across play(), and the new clip
    // must start from its beginning, not where the one it replaces had got to.
    audio.stop();
    audio.clip = clips[static_cast<std::size_t>(i)];
    audio.play();
}

float Extensions::FullAngle(glm::vec3 from, glm::vec3 to) {
    const double fx = from.x, fy = from.y, tx = to.x, ty = to.y;
    const double d = std::sqrt((fx * fx + fy * fy) * (tx * tx + ty * ty));
    double angle = 0;
    if (d >= 1e-15) angle = engine::PortableMath::acos(std::clamp((fx * tx + fy * ty) / d, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
    const double crossZ = fx * ty - fy * tx;
    const float result = static_cast<float>(crossZ > 0 ? 360.0 - angle : angle);
    // A hair short of a full turn rounds to 360 in single precision; that direction is 0.
    return result >= 360.0f ? 0.0f : result;
}

glm::vec3 Extensions::rotateAroundPoint(glm::vec3 point, glm::vec3 pivot, glm::quat rotation) {
    return pivot + rotation * (point - pivot);
}

ScreenRect Extensions::ToScreenSpace(const engine::Aabb& b, const engine::Camera& camera) {
    const glm::vec3 p1 = camera.worldToScreenPoint({b.min.x, b.max.y, 0});
    const glm::vec3 p2 = camera.worldToScreenPoint({b.max.x, b.min.y, 0});
    const float h = static_cast<float>(camera.runtime().screenSize().y);
    return {p1.x, h - p1.y, p2.x - p1.x, p1.y - p2.y};
}

} // namespace game
