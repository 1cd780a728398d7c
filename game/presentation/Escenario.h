#pragma once
// Dresses the venue's scenery object ("Field") for the chosen venue: the court's physic
// material, the props (a referee chair or benches, which the ball can knock about and the
// referee has put back before every serve) and the venue's texture on the court and its
// surroundings. It then hides itself and publishes itself in `goinstance` until the match
// screen shows it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Level;

class Escenario : public engine::Component {
public:
    std::shared_ptr<Level> level;
    engine::GameObject* props = nullptr;
    std::vector<glm::vec3> initialPositions;
    std::vector<glm::quat> initialRotations;
    // The scenery object once it has started; reads as empty once its scene is gone.
    static engine::Ref<engine::GameObject> goinstance;

    void resetProps();
    void setLevelSkin();

    void awake() override;
    void start() override;
};

} // namespace game
