#pragma once
// An idle camera motion for scene cameras: looks at its target and drifts sideways at one
// unit a second, so it circles the target, slowly spiralling away from it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class CircleCamera : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // none, or gone: the camera stays where it is

    void update() override;
};

} // namespace game
